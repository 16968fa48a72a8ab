#pragma once

// Every test program reads this first, so a failed check on a text shows the text, not its bytes.

#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

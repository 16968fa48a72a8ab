#pragma once

// Small text helpers the sheet builders share.

#include <QString>

namespace report {

// A cell name or text written as a UTF-16 literal.
inline QString S(const char16_t* text) {
    return QString::fromUtf16(text);
}

// "Y" or "N".
QString YesNo(bool value);

// A single-precision amount as its own decimal form gives it (7 significant digits), so 1.005 stays
// 1.005 and formats as 1.01, and 45.2 is written as 45.2 rather than the binary tail of a widening.
double SingleValue(float value);
QString SingleFormat(float value, const QString& pattern);

} // namespace report

#pragma once

#include <QString>

namespace rt {

// The whole text as a number: surrounding blanks, a leading sign, "£", UK thousands commas, one "." and an
// exponent are allowed; anything else (or an empty text) raises 13. A result beyond the double range
// raises 6.
double ParseNumber(const QString& text);

// True when ParseNumber would succeed.
bool IsNumeric(const QString& text);

// The number at the start of the text: leading blanks skipped, then sign, digits, one "." and an exponent,
// read up to the first character that cannot continue the number; 0 when the text does not begin with one.
// "12x" gives 12, "1,234" gives 1.
double Val(const QString& text);

} // namespace rt

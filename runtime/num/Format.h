#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace rt {

// Pattern formatting in UK form whatever the process locale: "," groups thousands, "." is the point.
// Digit placeholders "0" (always shown) and "#" (shown when significant); "%" scales by 100; anything else
// ("£", "p", blanks, text in quotes or after "\") is copied as it stands. Up to three sections split by ";"
// (positive; negative; zero); an empty pattern gives the general number form. The value is rounded half
// away from zero on its 15-significant-digit decimal form, so 2.675 through "#0.00" gives "2.68".
QString Format(double value, const QString& pattern);

// Date patterns: d dd ddd dddd, m mm mmm mmmm, yy yyyy, h hh, n nn (minutes; "mm" after "h" is minutes too),
// s ss; other characters are copied. English month and day names whatever the locale. No date gives "".
QString Format(const QDate& date, const QString& pattern);
QString Format(const QDateTime& dateTime, const QString& pattern);

// General number form: up to 15 significant digits for double (7 for float), "." point, no grouping,
// "-" for negatives, exponent form (1E+15, 1E-05) only for very large or very small magnitudes.
QString Str(double value);
QString Str(float value);
QString Str(int value);
QString Str(long long value);

} // namespace rt

#pragma once

#include "core/TextBoxPort.h"
#include "runtime/num/Currency.h"

#include <QString>
#include <QVariant>

#include <cstdint>

namespace StandardFunctions {

// Empty or Null gives 0, a Boolean -1 or 0; anything else is read as text and the number at its start
// taken ("12.5 litres" gives 12.5, "1,234" gives 1), rounded to four decimals.
rt::Currency ToCurrency(const QVariant& value);

// Start year of the tax year (6 April to 5 April) of a UK date text; raises 13 when it is not a date.
int16_t TaxYearOfDate(const QString& DateText);

// The largest whole number not above value; raises 6 outside the 16-bit range.
int16_t RoundDown(double value);

// Removes every occurrence of a one-character Character from Text; any other length shows a box and
// leaves Text unchanged.
void RemoveCharacter(QString& Text, const QString& Character);

// Numeric filter run after every change of a box's text: empties the box (or sets "0" when
// ZeroWhenInvalid) once its text, less IgnoreChars (a text or a list of texts) and a leading "-" when
// negatives are allowed, is no longer a number. A lone "-" becomes "-0" with its "0" selected.
void ValidateNumericText(core::TextBoxPort& Box, bool AllowNegative, const QVariant& IgnoreChars,
                         bool ZeroWhenInvalid);

} // namespace StandardFunctions

#pragma once

#include <cstdint>

namespace rt {

// Conversions to whole numbers round half to even, as the language's own conversions did.
double RoundHalfEven(double value);
int16_t CInt(double value); // raises 6 outside the 16-bit range
int32_t CLng(double value); // raises 6 outside the 32-bit range

// Division that never yields inf or NaN: x/0 raises 11, 0/0 raises 6, an overflowing result raises 6.
double CheckedDivide(double a, double b);

// Narrowing of whole numbers; raises 6 when the value does not fit.
int16_t CheckedInt16(long long value);
int32_t CheckedInt32(long long value);

// A value held at single precision; one beyond its range (or inf/NaN) raises 6.
float CSng(double value);

// An amount of money to the penny, halves away from zero, as its "#0.00" text reads back: what a cell or
// a working shows of it, held exactly so.
double Pence(double amount);

// Raises 6 when an arithmetic result left the finite range (inf or NaN); returns the value otherwise.
double CheckedResult(double value);

} // namespace rt

#pragma once

#include <string>

namespace rt::detail {

// A double as its decimal digits: value = 0.d1 d2 d3 ... x 10^pointPos, digits without leading or
// trailing zeros (empty for zero).
struct Decimal {
    bool negative = false;
    std::string digits;
    int pointPos = 0;

    // The value's decimal form with this many significant digits (15 for double, 7 for float).
    static Decimal Of(double value, int significant);

    bool IsZero() const { return digits.empty(); }
    // Keeps fractionDigits decimals, rounding half away from zero.
    void RoundToFraction(int fractionDigits);
    std::string IntegerDigits() const;           // "" when the whole part is 0
    std::string FractionDigits(int count) const; // exactly count digits
};

} // namespace rt::detail

#pragma once

#include <QString>

#include <compare>
#include <cstdint>

namespace rt {

// Fixed-point money with four decimals, held as whole ten-thousandths of a pound.
// Conversions from double round half to even; results outside the range raise 6, division by zero 11.
class Currency {
public:
    static constexpr int64_t kScale = 10000;

    constexpr Currency() = default;

    static constexpr Currency FromRaw(int64_t tenThousandths) {
        Currency c;
        c.raw_ = tenThousandths;
        return c;
    }
    static Currency FromDouble(double value);

    constexpr int64_t Raw() const { return raw_; }
    double ToDouble() const;

    Currency operator-() const;
    Currency& operator+=(Currency other);
    Currency& operator-=(Currency other);
    friend Currency operator+(Currency a, Currency b) { return a += b; }
    friend Currency operator-(Currency a, Currency b) { return a -= b; }
    // Products and quotients are rounded half to even back to four decimals.
    friend Currency operator*(Currency a, Currency b);
    friend Currency operator*(Currency a, double b);
    friend Currency operator/(Currency a, Currency b);
    friend Currency operator/(Currency a, double b);

    friend constexpr bool operator==(Currency a, Currency b) = default;
    friend constexpr auto operator<=>(Currency a, Currency b) = default;

private:
    int64_t raw_ = 0;
};

} // namespace rt

#include "runtime/num/Currency.h"

#include "runtime/error/RuntimeError.h"
#include "runtime/num/Rounding.h"

#include <cmath>
#include <limits>

namespace rt {

namespace {
__extension__ typedef __int128 int128;

// The largest magnitude whose ten-thousandths still fit in an int64 once converted back from double.
constexpr double kLimit = 922337203685477.0;

Currency FromScaled(double scaled) {
    const double r = RoundHalfEven(scaled);
    if (std::fabs(r) >= kLimit * Currency::kScale)
        Raise(errOverflow);
    return Currency::FromRaw(static_cast<int64_t>(r));
}

int64_t CheckedRaw(int128 raw) {
    if (raw > std::numeric_limits<int64_t>::max() || raw < std::numeric_limits<int64_t>::min())
        Raise(errOverflow);
    return static_cast<int64_t>(raw);
}

// Quotient of two int128 values rounded half to even.
int128 DivideHalfEven(int128 num, int128 den) {
    int128 q = num / den;
    int128 rem = num % den;
    if (rem != 0) {
        const int128 twice = (rem < 0 ? -rem : rem) * 2;
        const int128 absDen = den < 0 ? -den : den;
        const bool negative = (num < 0) != (den < 0);
        if (twice > absDen || (twice == absDen && (q % 2 != 0)))
            q += negative ? -1 : 1;
    }
    return q;
}
} // namespace

Currency Currency::FromDouble(double value) {
    if (!std::isfinite(value))
        Raise(errOverflow);
    return FromScaled(value * kScale);
}

double Currency::ToDouble() const {
    return static_cast<double>(raw_) / kScale;
}

Currency Currency::operator-() const {
    if (raw_ == std::numeric_limits<int64_t>::min())
        Raise(errOverflow);
    return FromRaw(-raw_);
}

Currency& Currency::operator+=(Currency other) {
    raw_ = CheckedRaw(static_cast<int128>(raw_) + other.raw_);
    return *this;
}

Currency& Currency::operator-=(Currency other) {
    raw_ = CheckedRaw(static_cast<int128>(raw_) - other.raw_);
    return *this;
}

Currency operator*(Currency a, Currency b) {
    return Currency::FromRaw(
        CheckedRaw(DivideHalfEven(static_cast<int128>(a.raw_) * b.raw_, Currency::kScale)));
}

Currency operator*(Currency a, double b) {
    return FromScaled(CheckedResult(static_cast<double>(a.raw_) * b));
}

Currency operator/(Currency a, Currency b) {
    if (b.raw_ == 0)
        Raise(a.raw_ == 0 ? errOverflow : errDivisionByZero);
    return Currency::FromRaw(
        CheckedRaw(DivideHalfEven(static_cast<int128>(a.raw_) * Currency::kScale, b.raw_)));
}

Currency operator/(Currency a, double b) {
    return FromScaled(CheckedDivide(static_cast<double>(a.raw_), b));
}

} // namespace rt

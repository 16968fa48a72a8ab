/*
 * Rounds and narrows doubles, raising on overflow rather than wrapping or yielding inf:
 * RoundHalfEven feeds ToWhole, which range-checks for CInt and CLng, and CheckedResult guards
 * quotients. Pence rounds by formatting and reads the text back with ParseNumber, so money follows
 * Format's half-away-from-zero rule, not half-even.
 */
#include "runtime/num/Rounding.h"

#include "runtime/error/RuntimeError.h"
#include "runtime/num/Format.h"
#include "runtime/num/Parse.h"

#include <cmath>
#include <limits>

namespace rt {

double RoundHalfEven(double value) {
    if (!std::isfinite(value))
        Raise(errOverflow);
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff < 0.5)
        return floor;
    if (diff > 0.5)
        return floor + 1.0;
    // At an exact half the even neighbour wins: 2.5 gives 2, 3.5 gives 4, and -2.5 (floor -3, diff
    // 0.5) gives -2.
    return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
}

namespace {
template <typename T> T ToWhole(double value) {
    const double r = RoundHalfEven(value);
    // The bounds are checked after rounding, so 32767.4 passes CInt as 32767, while 32767.5 rounds
    // to 32768 and raises.
    if (r < static_cast<double>(std::numeric_limits<T>::min()) ||
        r > static_cast<double>(std::numeric_limits<T>::max()))
        Raise(errOverflow);
    return static_cast<T>(r);
}
} // namespace

int16_t CInt(double value) {
    return ToWhole<int16_t>(value);
}
int32_t CLng(double value) {
    return ToWhole<int32_t>(value);
}

double CheckedDivide(double a, double b) {
    if (std::isnan(a) || std::isnan(b))
        Raise(errOverflow);
    if (b == 0.0)
        Raise(a == 0.0 ? errOverflow : errDivisionByZero);
    return CheckedResult(a / b);
}

int16_t CheckedInt16(long long value) {
    if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
        Raise(errOverflow);
    return static_cast<int16_t>(value);
}

int32_t CheckedInt32(long long value) {
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        Raise(errOverflow);
    return static_cast<int32_t>(value);
}

float CSng(double value) {
    if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max()))
        Raise(errOverflow);
    return static_cast<float>(value);
}

double CheckedResult(double value) {
    if (!std::isfinite(value))
        Raise(errOverflow);
    return value;
}

double Pence(double amount) {
    return ParseNumber(Format(amount, QStringLiteral("#0.00")));
}

} // namespace rt

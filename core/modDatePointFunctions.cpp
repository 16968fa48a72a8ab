#include "core/modDatePointFunctions.h"

namespace modDatePointFunctions {

int32_t GetDatePointStart(int32_t DatePoint) {
    if (DatePoint < 2)
        return DatePoint;
    // The smallest power of two at least DatePoint; half of it is the weight of the last box.
    int64_t p = 1;
    while (p <= static_cast<int64_t>(DatePoint) - 1)
        p *= 2;
    return static_cast<int32_t>(DatePoint - p / 2);
}

int32_t GetDatePointEnd(int32_t DatePoint) {
    if (DatePoint < 2)
        return DatePoint;
    return DatePoint - GetDatePointStart(DatePoint);
}

} // namespace modDatePointFunctions

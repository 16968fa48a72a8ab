#include "runtime/app/Clock.h"

namespace rt {

namespace {
std::optional<QDateTime>& Fixed() {
    static std::optional<QDateTime> fixed;
    return fixed;
}
} // namespace

QDateTime Now() {
    return Fixed() ? *Fixed() : QDateTime::currentDateTime();
}
QDate Today() {
    return Now().date();
}
void SetClockForTests(std::optional<QDateTime> fixed) {
    Fixed() = std::move(fixed);
}

} // namespace rt

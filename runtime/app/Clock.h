#pragma once

#include <QDate>
#include <QDateTime>

#include <optional>

namespace rt {

// The program's clock: the system's local time unless a test has fixed it.
QDateTime Now();
QDate Today();

// A fixed time for tests; std::nullopt returns to the system clock.
void SetClockForTests(std::optional<QDateTime> fixed);

} // namespace rt

#pragma once

// Reading tblPostBenefit, the car benefit percentages by tax year and CO2 band: shared by the engine and
// the CO2 guide, so that both show the same percentage for the same car.

#include <cstdint>
#include <optional>

namespace rt::db {
class Database;
}

namespace core {

// The highest band of the tax year; empty for a year without rows.
std::optional<int32_t> HighestBand(rt::db::Database& db, int32_t year);

// The CO2 figure the table is read at: co2, the prepared figure (the entered one, actual, rounded as the
// plan entry window does), banded by the tax year's rules on the entered figure.
int32_t BandedCo2(int32_t year, int32_t co2, int32_t actual);

// The whole-number percentage of the tax year for a banded CO2 figure and fuel. A figure above the highest
// band reads the highest; one from 1 below the lowest band takes the lowest rate; any other figure outside
// 1 to kHighestCo2Band, the year's top rate. A year without a record raises 5 with a message naming it; a
// year without rows raises 94.
int32_t BenefitTablePercentage(rt::db::Database& db, int32_t year, bool petrol, int32_t co2);

} // namespace core

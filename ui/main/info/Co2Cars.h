#pragma once

#include <QString>

#include <vector>

namespace info {

// One car of the vehicle data as the CO2 lists show it.
struct Co2Car {
    QString Make;
    QString Model;
    QString Derivative;
    int EngineCapacity = 0; // cc
    int CO2 = 0;            // g/km
    QString Fuel;
};

// Every car of the sample vehicle data that has a CO2 figure, by rising CO2 (then make, model and
// derivative). Compiled in at build time.
const std::vector<Co2Car>& SampleCars();

// The cars at or below the limit, keeping their order; with a fuel, only cars of that fuel (compared
// without regard to case).
std::vector<Co2Car> CarsUpTo(const std::vector<Co2Car>& cars, int limit, const QString& fuel = QString());

} // namespace info

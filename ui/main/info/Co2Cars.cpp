/*
 * Filters a car list by a CO2 ceiling and, optionally, a fuel, copying the kept cars in their
 * original order.
 */
#include "ui/main/info/Co2Cars.h"

namespace info {

std::vector<Co2Car> CarsUpTo(const std::vector<Co2Car>& cars, int limit, const QString& fuel) {
    std::vector<Co2Car> kept;
    for (const Co2Car& car : cars) {
        if (car.CO2 > limit)
            continue;
        if (!fuel.isEmpty() && car.Fuel.trimmed().compare(fuel, Qt::CaseInsensitive) != 0)
            continue;
        kept.push_back(car);
    }
    return kept;
}

} // namespace info

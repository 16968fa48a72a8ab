#include "calc/PeriodRates.h"

#include "calc/AllowanceFigures.h"
#include "core/Globals.h"
#include "core/TaxYearRates.h"
#include "model/clsVehicle.h"
#include "runtime/num/Currency.h"
#include "runtime/num/Rounding.h"

#include <QStringList>

#include <functional>

namespace {

// Runs `each` with the car selected on each tax year of its period whose rates are held (a year past the
// period reads as 0; one without rates a report refuses), then selects the car's year again.
void ForEachYearOfThePeriod(clsVehicle& car, const std::function<void(int32_t)>& each) {
    const int16_t selected = rt::CheckedInt16(car.TaxYearSelector() + 1); // the getter counts from 0
    try {
        for (int16_t position = 1; position <= gMaxTaxYearID; ++position) {
            car.setTaxYearSelector(position);
            const int32_t year = car.FromTaxYear();
            if (core::rates::HasRates(year))
                each(year);
        }
    } catch (...) {
        car.setTaxYearSelector(selected);
        throw;
    }
    car.setTaxYearSelector(selected);
}

calc::PeriodRates RatesOfThePeriod(clsVehicle& car,
                                   const std::function<QString(clsVehicle&, int32_t)>& rateOf) {
    QStringList rates;
    calc::PeriodRates result;
    ForEachYearOfThePeriod(car, [&](int32_t year) {
        const QString rate = rateOf(car, year);
        if (rates.isEmpty() || rates.back() != rate)
            rates << rate;
        result.first = result.first > 0 ? result.first : year;
        result.last = year;
    });
    result.rates = rates.join(QStringLiteral(", "));
    return result;
}

} // namespace

namespace calc {

QString PeriodRates::Years() const {
    if (first <= 0)
        return {};
    return core::rates::YearLabel(first) +
           (last > first ? QStringLiteral(" to ") + core::rates::YearLabel(last) : QString());
}

QString PeriodRates::Text(const QString& unit) const {
    if (rates.isEmpty())
        return {};
    return rates + unit + QStringLiteral(" (") + Years() + QStringLiteral(")");
}

std::vector<YearAmount> RoadTaxOfThePeriod(clsVehicle& car) {
    std::vector<YearAmount> duties;
    ForEachYearOfThePeriod(car, [&](int32_t year) { duties.push_back({year, car.RoadTax()}); });
    return duties;
}

PeriodRates VatRatesOfThePeriod(clsVehicle& car) {
    return RatesOfThePeriod(
        car, [](clsVehicle& c, int32_t) { return QString::number(c.GetVatRate().ToDouble() * 100); });
}

PeriodRates AllowanceRatesOfThePeriod(clsVehicle& car) {
    return RatesOfThePeriod(car, [](clsVehicle& c, int32_t year) {
        return QString::number(calc::AllowanceRatePercent(c, year));
    });
}

} // namespace calc

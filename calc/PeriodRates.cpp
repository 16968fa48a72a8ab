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

calc::PeriodRates RatesOfThePeriod(clsVehicle& car,
                                   const std::function<QString(clsVehicle&, int32_t)>& rateOf) {
    const int16_t selected = rt::CheckedInt16(car.TaxYearSelector() + 1); // the getter counts from 0
    QStringList rates;
    calc::PeriodRates result;
    try {
        for (int16_t position = 1; position <= gMaxTaxYearID; ++position) {
            car.setTaxYearSelector(position);
            // Past the period (0), or a year whose rates are not held, which a report refuses.
            const int32_t year = car.FromTaxYear();
            if (!core::rates::HasRates(year))
                continue;
            const QString rate = rateOf(car, year);
            if (rates.isEmpty() || rates.back() != rate)
                rates << rate;
            result.first = result.first > 0 ? result.first : year;
            result.last = year;
        }
    } catch (...) {
        car.setTaxYearSelector(selected);
        throw;
    }
    car.setTaxYearSelector(selected);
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

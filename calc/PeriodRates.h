#pragma once

// The law's rates the figures work each tax year of the car's period at, as the Data sheet and the plan
// window show them: each run of equal rates once, in order ("18.13, 20"), and the years they cover. The
// car's selected year is kept.

#include <QString>

#include <cstdint>
#include <vector>

class clsVehicle;

namespace calc {

struct PeriodRates {
    QString rates;     // empty when the period has no tax year whose rates are held
    int32_t first = 0; // the first and last tax years
    int32_t last = 0;
    // "2010/11 to 2013/14", or the one year.
    QString Years() const;
    // "18.13, 20% (2010/11 to 2013/14)"; empty with no rates.
    QString Text(const QString& unit) const;
};

// The road tax the figures take in each tax year they are worked for (those of the car's period whose
// rates are held), in order.
struct YearAmount {
    int32_t year = 0;
    double amount = 0;
};
std::vector<YearAmount> RoadTaxOfThePeriod(clsVehicle& car);

// The standard VAT rates, weighed by the car's days where a year's rate changed.
PeriodRates VatRatesOfThePeriod(clsVehicle& car);
// The capital allowance rate of the car's pool (100 for the first-year allowance).
PeriodRates AllowanceRatesOfThePeriod(clsVehicle& car);

} // namespace calc

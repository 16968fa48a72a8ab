#pragma once

// The rates that change by tax year, one table for each kind, read by the figures, the report and the
// reference windows. A tax year is named by the calendar year it starts in (2011 = 2011/12). The car
// benefit percentages are not here: they are the plan database's tblPostBenefit.

#include <cstdint>
#include <optional>

namespace core::rates {

// Class 1 National Insurance as the plans use it.
struct NationalInsuranceRates {
    int32_t fromYear;
    double employer;           // secondary Class 1, and Class 1A, which is charged at the same rate
    double employeeMain;       // primary Class 1 between the thresholds
    double employeeAboveUpper; // primary Class 1 above the upper earnings limit
    double employerFactor;     // 1 + employer, rounded as the decimal is
};
// The row of the tax year; a year past the last row takes the last; none before the first.
std::optional<NationalInsuranceRates> NationalInsurance(int32_t year);

// Engine-size columns of the 2001/02 to 2006/07 tables: petrol up to 1400 cc, 1401 to 2000 cc, above 2000 cc,
// diesel up to 2000 cc, above 2000 cc.
// The flat fuel benefit charge of 2001/02 and 2002/03 by engine-size column.
int32_t FlatFuelBenefitCharge(int32_t year, int column);
// The fuel benefit multiplier from 2003/04 (the benefit percentage of this sum); a year past the last
// row takes the last; none before 2003/04.
std::optional<int32_t> FuelBenefitMultiplier(int32_t year);

// VAT fuel scale charges.
// The VAT itself by engine-size column, 2001/02 to 2006/07.
double EngineSizeVatFuelScale(int32_t year, int column);
constexpr int kFirstCo2ScaleYear = 2007;
// The annual scale charge, VAT included, by CO2 band from 2007/08: the figure's band of 5 g/km (rounded
// down), "120 or less" to "240 or more"; a year past the table, or none (0), takes its last column.
int32_t Co2FuelScaleCharge(int32_t year, int32_t co2);
// The VAT in a VAT-inclusive amount, r / (1 + r), of the tax year; a year in which the rate changed is
// weighted by the days at each rate.
double VatFraction(int32_t year);
// From 2009/10, the VAT of a car without a CO2 figure by engine size.
double NoCo2VatFuelScale(int16_t cc);

// Statutory (approved) mileage allowance payments.
struct MileageRates {
    float upToBarrier;
    float aboveBarrier;
    double barrier; // business miles a year
};
// The rates of the tax year and engine size; a year outside the table (0 included) takes the present ones.
MileageRates StatutoryMileageRates(int32_t year, int16_t cc);

} // namespace core::rates

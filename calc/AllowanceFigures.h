#pragma once

// The employer's capital allowances on the company car: writing-down allowance on the pool, first-year
// allowance for low-emission cars, and the balancing allowance or charge of the period's last year.

#include <QDate>

#include <cstdint>
#include <optional>

class clsCalculations;
class clsVehicle;

namespace calc {

// Cars bought before 1 April 2009 (or never given a purchase date) get at most this much a year.
constexpr int32_t kAllowanceCap = 3000;
bool AllowanceCapApplies(const clsVehicle& car);

// The highest CO2 figure of a main-rate car bought, or hired, from `from`: 160 g/km from April 2009, 130
// from April 2013, 110 from April 2018, 50 from April 2021; none before April 2009.
std::optional<int32_t> MainRateMaxCo2(const QDate& from);

} // namespace calc

class AllowanceFigures {
public:
    // Allowance of the selected tax year into WDA and the pool left into WDAResidual, its sign into
    // NegOperator; writes CommCCEmployerWDA. Depreciates the same year first. Run the years in order, first
    // year first: a year starts from the pool the year before left. LastYear must be current.
    void FindWDA(double AccAfter, double LessContributions = 0);

protected:
    clsCalculations& E();
};

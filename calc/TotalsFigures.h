#pragma once

// What the whole period of review costs the employee and the employer, with the company car and with
// the cash option. Each total runs the tax-year loop, adds the year's figures each rounded to pence and
// leaves the first year selected; the figures it reads leave their stores and workings texts as for the
// period's last year.

#include <cstdint>

class clsCalculations;

namespace enginetest {
struct TotalsProbe;
} // namespace enginetest

class TotalsFigures {
public:
    // A failing step shows its own box naming the step and the total carries on without that term.
    double EmployeeTotalCC();
    // Adds the own car's depreciation over the counted years unless it is on contract purchase.
    double EmployeeTotalCO();
    // Builds each year's figure in the per-year employer store; lets pending window events run once a
    // year; adds depreciation less capital allowances unless the car is on contract hire.
    double EmployerTotalCC();
    double EmployerTotalCO();

protected:
    clsCalculations& E();

private:
    friend struct enginetest::TotalsProbe;
    // The employer's figure of each counted year, as EmployerTotalCC last built it.
    double YearTotal(int16_t year);
    void setYearTotal(int16_t year, double value);
};

#pragma once

// Depreciation and residual values of the car, year by year, for the employer's company car and the
// employee's own car alike; the residual-value pass the plan window runs after its edits; and the values
// at the start of the period of a car the employer already owned.

class clsCalculations;

class DepreciationFigures {
public:
    // Depreciation and residual value of the selected tax year, stored at its position; writes
    // CommCOEmployeeDepre. AccAfter is added to the price, LessContributions taken off it, AdjustedCost is
    // the opening value of a pre-existing car and the base of the residual policy. Run the years in order,
    // first year first, each once: a year builds on the one before and on PreExistingDays, the
    // straight-line life used up so far.
    void FindDepreciation(double AccAfter, double LessContributions = 0, double AdjustedCost = 0);

    // Counts the period's tax years into LastYear, depreciates the company car over every position of the
    // tax-year table, selects the first year again and shows the final residual value on the plan window.
    // Lets pending window events run after each position.
    void ResidualDate();

    // The price the car is depreciated from: 0 for a car that is not pre-existing.
    double ValueForDepreciation();

    // Net book value at the start of the period, on the employer's basis or (Employee) the employee's.
    // Without the residual policy it sets PreExistingDays to the days the car was held before the period.
    double ExistingNBV(bool Employee = false);

    // Employee's basis: with the residual policy the part of the amount to write off that fell before the
    // period, otherwise the value at the start of the period.
    double FindExistingVehicle();

    // Tax written-down value at the start of the period.
    double FindExistingwdv();

protected:
    clsCalculations& E();
};

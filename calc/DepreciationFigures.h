#pragma once

// Depreciation and residual values of the car, year by year, for the employer's company car and the
// employee's own car alike; the residual-value pass the plan window runs after its edits; and the values
// at the start of the period of a car the employer already owned.

#include <QDate>

#include <cstdint>

class clsCalculations;
class clsCustomer;
class clsSystemAssumptions;
class clsVehicle;

// The arithmetic of a car the employer already owned, shared by the engine and the prices dialog.
namespace calc {

struct WriteDown {
    float rate; // percent a year
    bool reducingBalance;
};
// The price the car is written down from, before the employee's contribution: with every accessory, and
// on the employer's side less the VAT reclaimed on later accessories.
double DepreciatedPrice(const clsVehicle& car, bool employee);
// The employer's own rate when it has one, else the system-wide one.
WriteDown ChosenWriteDown(const clsCustomer& customer, const clsSystemAssumptions& rates);
// Days from the purchase to the start of the period, one fewer for a car bought by 28 February 2000.
int32_t CountedDaysHeld(const QDate& bought, const QDate& from);
// Value of a car costing total, bought on `bought`, at the period's start `from`: each whole 365 days at the
// full rate, the rest pro rata (reducing balance), or the rate on the cost for the days held (straight
// line); to pence and never below 0.
double NetBookValueAtStart(double total, const QDate& bought, const QDate& from, WriteDown how);
// Residual value policy: the cost less the share ratioBefore of what is to be written off down to the
// expected residual value (nothing when that is above the cost).
double NetBookValueByPolicy(double total, double expectedResidualValue, double ratioBefore);

} // namespace calc

class DepreciationFigures {
public:
    // Depreciation and residual value of the selected tax year, stored at its position; writes
    // CommCOEmployeeDepre. AccAfter is added to the price, AdjustedCost is the opening value of a
    // pre-existing car and the base of the residual policy. The car is written down from its whole cost
    // whoever paid part of it: what it fetches does not depend on that, and a contribution counts once,
    // as a receipt of its own. Book values are whole pence, each year's depreciation the difference of
    // the value before and after it, so the years write off exactly the cost. Run the years in order,
    // first year first: a year builds on the one before and on the straight-line life used up by its end
    // (PreExistingDays is left at the selected year's). A year run again gives the same figures.
    void FindDepreciation(double AccAfter, double AdjustedCost = 0);

    // Counts the period's tax years into LastYear, depreciates the company car over every position of the
    // tax-year table, selects the first year again and shows the final residual value on the plan window.
    // Lets pending window events run after each position.
    void ResidualDate();

    // The price the car is depreciated from: 0 for a car that is not pre-existing.
    double ValueForDepreciation();

    // Net book value at the start of the period, on the employer's basis or (Employee) the employee's.
    // Without the residual policy it sets PreExistingDays to the days the car was held before the period.
    double ExistingNBV(bool Employee = false);

    // The value one side's depreciation starts from: the pre-existing car's value on that side's basis,
    // otherwise the book value entered for that side. The cost sheets, the workings and the totals all
    // start here so that their figures agree.
    double OpeningBookValue(bool Employee);

    // Employee's basis: with the residual policy the part of the amount to write off that fell before the
    // period, otherwise the value at the start of the period.
    double FindExistingVehicle();

    // Tax written-down value at the start of the period.
    double FindExistingwdv();

protected:
    clsCalculations& E();
};

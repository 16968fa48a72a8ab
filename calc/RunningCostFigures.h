#pragma once

// The car's running costs in the tax year selected on it: breakdown cover, maintenance, road tax and
// insurance, as the employer bears them with the company car (Er, breakdown cover and maintenance net of
// the VAT a registered employer reclaims) and as the employee bears them with an own car (Ee). Each is
// the car's annual amount over the year's days, or nothing when the financing package pays for it.

#include <QString>

#include <functional>

class clsCalculations;

class RunningCostFigures {
public:
    double ErAARAC();
    double ErMaintenance();
    double ErRoadTax();
    double ErCarInsurance();
    double EeAARAC();
    double EeMaintenance();
    double EeRoadTax();
    double EeCarInsurance();

    // The car's four annual amounts added up, "#,##0.00"; an empty text after the box on an error.
    QString GetVehicleCosts();

protected:
    clsCalculations& E();

private:
    enum class Vat { Reclaimed, Borne };
    // The annual amount over the selected year's days, nothing when packaged; the amount is read only
    // when it is not packaged.
    double YearCost(const std::function<bool()>& packaged, const std::function<double()>& annual, Vat vat);
};

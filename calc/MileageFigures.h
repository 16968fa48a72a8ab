#pragma once

// Mileage figures of the selected tax year: the advisory and dispensation rates, the statutory mileage
// allowance in its two bands, the fuel cost of business and private miles (left in the engine's mileage
// stores) and the employer's and employee's business mileage costs of both options.

#include <QString>

#include <cstdint>

class clsCalculations;

// HMRC's advisory fuel rate a mile, in pounds, the figures take for a car of `fuel` ("Petrol" or "Diesel")
// and `cc`; 0 for another fuel or an engine size outside 0 to 10,000 cc.
double AdvisoryFuelRateOf(const QString& fuel, int16_t cc);

class MileageFigures {
public:
    // Advisory fuel rate a mile by fuel and engine size.
    double AdvisoryFuelRate();
    // The rate a mile paid free of tax: the agreed rate under a dispensation in 2001/02, else the advisory
    // rate.
    double DispensationRate();

    // Statutory mileage allowance of the year's business miles up to the band boundary, and above it.
    double FirstFuel();
    double SecondFuel();

    // Fuel cost of the year's business and private miles and what the employer pays for business miles;
    // fills the engine's mileage stores and four workings texts.
    void FindMileageCost();

    // Employer's business mileage cost net of reclaimable VAT: company car (writes CommCCEmployerBusFuel)
    // and cash option (writes CommCOEmployerBusFuel).
    double BusinessCostEmployerCC();
    double BusinessCostEmployerCO();
    // What the employer pays the employee for business miles in the cash option.
    double BusinessCostEmployeeCO();
    // BusinessCostEmployerCO summed over the tax years of the period; leaves the selector at 1.
    double BusinessFuelCCFullyear();

protected:
    clsCalculations& E();

private:
    enum class CarOption { CompanyCar, OwnCar };
    double BusinessCostEmployer(CarOption option);
};

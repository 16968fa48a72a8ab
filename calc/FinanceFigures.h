#pragma once

#include "calc/VatRate.h"

// What financing the car costs in the tax year selected on it: the finance cost of the company car and
// of the employee's own car, the company car's contract hire (rental, service charge and excess-mileage
// charge, each less the VAT the employer reclaims) and the own car's personal contract purchase.

#include <QString>

#include <cstdint>
#include <functional>

class clsCalculations;
class clsVehicle;
class clsReport;

class FinanceFigures {
public:
    // Cost of financing the company car's purchase cost, and the own car with its accessories, at the
    // plan's finance rates over the selected year's days (at most 365). Single precision; they write
    // CommCCEmployerFin and CommCOEmployeeFin.
    float CCFinanceCost();
    float COFinanceCost();

    // The monthly contract-hire rental over the year's days, less reclaimable VAT (half of it while the
    // car is also in private use). Refreshes the plan's CHPersonalUse; writes CommCCEmployerCH.
    double ContractHire();
    // The monthly service charge over the year's days, less reclaimable VAT; writes
    // CommCCEmployerCHService.
    double CHServiceCharge();
    // The year's share by days of the excess-mileage charge of the whole contract, less reclaimable VAT.
    // Leaves its finance and service parts in CHFinancePortion and CHServicePortion; writes
    // CommCCEmployerCHExcess. Reads CHPersonalUse as ContractHire last left it.
    double CHExcessCharge();

    // The employee's monthly contract-purchase charge over the year's days; writes CommCOEmployeePCH.
    double PersonalContractHire();
    // The year's share by days of the contract purchase's excess-mileage charge; writes
    // CommCOEmployeePCHExcess.
    double PCPExcessCharge();

protected:
    clsCalculations& E();

private:
    // ratePercent% of capital over the selected year's days, under the member's box.
    float FinanceCost(const QString& member, const std::function<float()>& ratePercent,
                      const std::function<double()>& capital, void (clsReport::*setWorking)(const QString&));
    // The plan's business and private miles a year taken over the whole period.
    double PeriodDrivenMiles();
};

/*
 * Writes one fixed plan into the global planner: customer, car, the engine's price totals, plan
 * assumptions, then the global petrol price. Only the last day the car is available comes from the
 * caller.
 */
#include "tests/calc/SamplePlan.h"

#include "calc/clsCalculations.h"
#include "core/Globals.h"
#include "model/clsCusAssumptions.h"
#include "model/clsCustomer.h"
#include "model/clsSystemAssumptions.h"
#include "model/clsTVN.h"
#include "model/clsVehicle.h"

namespace enginetest {

void EnterPlan(const QDate& availableTo) {
    clsCustomer& customer = gPlanner->Customer();
    clsVehicle& car = customer.Quote().Vehicle();
    clsCusAssumptions& plan = customer.Quote().Assumptions();
    customer.setCustomerName(QStringLiteral("Hallam Engineering Ltd"));
    customer.setEmployeeName(QStringLiteral("J. Marsh"));
    customer.setVatRegistered(true);
    customer.setEmCorpTax(28);
    customer.setEmDepreciation(25);
    customer.setEmStraightLine(true);
    customer.setEmReducingBalance(false);

    car.setManufacturer(QStringLiteral("Ardent"));
    car.setMakeModel(QStringLiteral("Ardent 1.6 LS"));
    car.setFuel(QStringLiteral("Petrol"));
    car.setCubicCapacity(1598);
    car.setMPG(35);
    car.setCO2EmissionActual(160);
    // The actual and the used CO2 figures are set alike, so the two agree.
    car.setCO2Emission(160);
    car.setRegDate(QDate(2008, 4, 6));
    car.setDatePurchased(QDate(2008, 4, 6));
    car.setListPrice(20000);
    car.setPurchaseCost(18000);
    car.setMaintenance(450);
    car.setCarInsurance(600);
    car.setAARAC(120);
    car.setCarAvailableFrom(QDate(2008, 4, 6));
    car.setCarAvailableTo(availableTo);
    // The engine keeps price totals of its own beside the car's prices, so both are set to the
    // same figures.
    gPlanner->Calculations().setListPriceTotal(20000);
    gPlanner->Calculations().setPurchaseCostTotal(18000);

    plan.setIncomeTax(40);
    plan.setBusinessMiles(10000);
    plan.setPrivateMiles(5000);
    plan.setERCCPrivateActualCost(true);
    // Business actual cost is text, and only the exact text "True" counts as actual cost. "0"
    // below leaves the own car on the 0.40 rate.
    plan.setERCCBusinessActualCost(QStringLiteral("True"));
    plan.setEROCBusinessActualCost(QStringLiteral("0"));
    plan.setEROCBusinessMileageRate(0.40f);
    plan.setEmpGrossAnnual(5000);
    plan.setCCFinance(6);
    plan.setCOFinance(6);
    gPlanner->Assumptions().setPetrol(1.10f);
}

} // namespace enginetest

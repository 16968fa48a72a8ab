/*
 * Rebuilds a saved plan in a fresh global planner. The planner's own loaders read the plan's
 * customer and accessory data first. The plan's tblCustomerAssumptions row is then read through
 * the given database, and its columns are pushed into the vehicle, the plan assumptions and the
 * engine's price totals. A load failure or a missing row ends the call with a gtest failure naming
 * the id, with gPlanner already replaced.
 */
#include "tests/calc/SavedPlan.h"

#include "calc/clsCalculations.h"
#include "core/Globals.h"
#include "model/clsCusAssumptions.h"
#include "model/clsCustomer.h"
#include "model/clsTVN.h"
#include "model/clsVehicle.h"

#include <memory>

namespace enginetest {

::testing::AssertionResult ReloadPlan(int32_t id, rt::db::Database& db) {
    // Resetting the unique pointer destroys the previous planner, so references into it held
    // elsewhere are no longer valid.
    gPlanner = std::make_unique<clsTVN>();
    // The accessories are loaded only once the customer has loaded.
    if (!gPlanner->LoadCustomer(id) || !gPlanner->LoadAccData(id))
        return ::testing::AssertionFailure() << "plan " << id << " did not load";
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM tblCustomerAssumptions WHERE CuID = ?"),
                               rt::db::RecordsetType::Snapshot, {id});
    // A snapshot at its end straight after opening means no row carries this CuID.
    if (rs->AtEOF())
        return ::testing::AssertionFailure() << "no assumptions row for plan " << id;
    const auto field = [&rs](const char* column) -> const rt::db::Field& {
        return rs->Fields(QString::fromLatin1(column));
    };
    clsVehicle& car = gPlanner->Customer().Quote().Vehicle();
    clsCusAssumptions& plan = gPlanner->Customer().Quote().Assumptions();
    clsCalculations& engine = gPlanner->Calculations();
    car.setManufacturer(field("CaManufacturer").AsString());
    car.setMakeModel(field("caVehicleModel").AsString());
    car.setFuel(field("caFuelType").AsString());
    car.setCubicCapacity(field("caEngineSize").AsInteger());
    car.setMPG(field("caMPG").AsSingle());
    car.setCO2EmissionActual(field("caCO2").AsLong());
    // One column fills both the actual and the used CO2 figure.
    car.setCO2Emission(field("caCO2").AsLong());
    car.setRegDate(field("caRegistrationDate").AsDate().date());
    car.setMaintenance(field("caMaintenance").AsDouble());
    car.setCarInsurance(field("caInsurance").AsDouble());
    car.setAARAC(field("caAARAC").AsDouble());
    car.setCarAvailableFrom(field("caAvailableFrom").AsDate().date());
    car.setCarAvailableTo(field("caAvailableTo").AsDate().date());
    car.setDatePoint(field("caDatePoint").AsInteger());
    // The prices go to the engine's totals; the car's own list price and purchase cost are not set
    // here.
    engine.setListPriceTotal(field("caVehicleMLP").AsDouble());
    engine.setPurchaseCostTotal(field("caVehiclePurchasePrice").AsDouble());
    plan.setBusinessMiles(field("caBusinessMiles").AsLong());
    plan.setPrivateMiles(field("caPrivateMiles").AsLong());
    plan.setERCCPrivateActualCost(field("caCCPrivateFuel").AsBool());
    plan.setEROCPrivateActualCost(field("caCOPrivateFuel").AsBool());
    plan.setERCCBusinessActualCost(field("caCCBusinessFuel").AsString());
    plan.setEROCBusinessActualCost(field("caCOBusinessFuel").AsString());
    plan.setERCCBusinessMileageRate(field("caCCMileageRate").AsSingle());
    plan.setEROCBusinessMileageRate(field("caCOMileageRate").AsSingle());
    plan.setEmpGrossAnnual(field("caGrossAnnual").AsDouble());
    plan.setCCFinance(field("caCCFinance").AsSingle());
    plan.setCOFinance(field("caCOFinance").AsSingle());
    return ::testing::AssertionSuccess();
}

} // namespace enginetest

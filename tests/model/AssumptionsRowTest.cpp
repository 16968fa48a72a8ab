// Loading a plan's assumptions row into the car, its terms and the engine's price totals: every column
// into its own property, the defaults of columns without a value, and what the CO2 column held.

#include "PlanFixture.h"

#include "model/PlanEngine.h"
#include "model/clsCusAssumptions.h"
#include "model/clsCustomer.h"
#include "model/clsQuote.h"
#include "model/clsVehicle.h"
#include "tests/support/RaisedError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using modeltest::Car;
using modeltest::PlanFixture;
using StoredCo2 = clsTVN::StoredCo2;

// One property to check after a load: the name printed on a mismatch, a reader that takes the
// value out of the plan as a QVariant, and the value it should hold.
struct Property {
    const char* name;
    std::function<QVariant(clsTVN&)> read;
    QVariant expected;
};

// The type of the expected value picks the test. A double is compared within 1e-6, so a float such
// as MPG 52.5 or a rate of 0.25 read back through double() still matches. Any other type, such as
// the int 1598 or a QDate, goes to QVariant's own equality.
bool Same(const QVariant& got, const QVariant& expected) {
    if (expected.typeId() == QMetaType::Double)
        return std::fabs(got.toDouble() - expected.toDouble()) < 1e-6;
    return got == expected;
}

// Follows plan, customer, quote and assumptions, and hands back that reference. The setters the
// tests call on it therefore change the plan's own terms.
clsCusAssumptions& Terms(clsTVN& p) {
    return p.Customer().Quote().Assumptions();
}

// Store writes plan 5's row straight into the table. Check then reads every listed property and
// reports each mismatch on its own, so one bad column does not hide the rest.
class AssumptionsRowTest : public PlanFixture {
protected:
    // Plan 5's assumptions row with the given columns (the rest Null).
    void Store(const QString& columns, const QString& values) {
        // Deleting first means the insert never meets an earlier row for CuID 5, which matters
        // when Store runs twice in one test.
        auto db = Db();
        db->Execute("DELETE FROM tblCustomerAssumptions WHERE CuID = 5");
        // CuID is always the first column, so the column and value lists must each begin with a
        // comma. Store("", "") inserts a row that holds CuID alone.
        db->Execute("INSERT INTO tblCustomerAssumptions (CuID" + columns + ") VALUES (5" + values + ")");
    }
    // Each reader runs once against the same plan, after the load has already happened.
    void Check(clsTVN& plan, const std::vector<Property>& properties) {
        for (const auto& p : properties) {
            const QVariant got = p.read(plan);
            // EXPECT rather than ASSERT lets every property be compared even after one fails.
            EXPECT_TRUE(Same(got, p.expected)) << p.name << ": got " << got.toString().toStdString()
                                               << ", expected " << p.expected.toString().toStdString();
        }
    }
};

// Each column gets a value that differs from its default, so a column read into the wrong property
// shows up as a mismatch.
TEST_F(AssumptionsRowTest, EveryColumnLoadsIntoItsProperty) {
    // The values follow the column order one for one. caResidual 4500.567 should come back as
    // 4500.57. caCCMileageRate 0.25 turns caCCBusinessFuel 'False' into "None", while
    // caCOMileageRate 0 leaves caCOBusinessFuel at 'False'.
    Store(
        ", caManufacturer, caVehicleModel, CaRegistrationNo, caVehicleMLP, caVehiclePurchasePrice, "
        "caRegistrationDate, caAge, caEngineSize, caTransmission, caFuelType, caMPG, caNoApprovedCo2, "
        "caNoCC, "
        "caBusinessMiles, caPrivateMiles, caInsurance, caMaintenance, caAARAC, caAvailableFrom, "
        "caAvailableTo, caDatePoint, caFPCS, caResidualPolicy, caResidual, caCapitalCosts, caAnnualCosts, "
        "caGrossAnnual, caUnusedSalary, caCCPrivateFuel, caCOPrivateFuel, caCCMileageRate, caCCBusinessFuel, "
        "caCOMileageRate, caCOBusinessFuel, caDispensation, caAdvisory, caCCFinance, caCOFinance, "
        "caCHSelected, caCHMonthlyCharge, caCHInsIncluded, caCHRTIncluded, caCHBreakDIncluded, "
        "caCHServiceCharge, caCHContractMileage, caCHExcessFirstMiles, caCHExcessFirstPence, "
        "caCHExcessSecondPence, caPCPSelected, caPCPMonthlyCharge, caPCPInsIncluded, caPCPRTIncluded, "
        "caPCPBreakDIncluded, caPCPServiceIncluded, caPCPAnnualMileage, caPCPExcessFirstMiles, "
        "caPCPExcessFirstPence, caPCPExcessSecondPence, caCO2",
        ", 'Arlen', 'Sprite 1.2', 'AB12 CDE', 18750, 17175.5, '2012-03-01', 'Under 4 Years', 1598, 'Manual', "
        "'Diesel', 52.5, 1, 1, 12000, 8000, 650.25, 300.5, 95, '2012-04-06', '2015-04-05', 20, 1, 1, "
        "4500.567, 1000, 600, 5000, 1200, 1, 0, 0.25, 'False', 0, 'False', 1, 0, 5.5, 7.25, 1, 350.5, 1, 0, "
        "1, 25.75, 20000, 2500, 0.05, 0.08, 1, 299.99, 0, 1, 1, 0, 15000, 1000, 0.06, 0.09, 129");
    // The plan is created after the row is written. The load itself only happens through the
    // explicit call below.
    clsTVN& plan = NewPlanner();
    // A caCO2 of 129 counts as a figure, and the same 129 is expected in the car's CO2Emission.
    EXPECT_EQ(plan.LoadAssumptionsRow(5).kind, StoredCo2::Figure);
    Check(
        plan,
        {
            {"Manufacturer", [](clsTVN& p) { return QVariant(Car(p).Manufacturer()); }, "Arlen"},
            {"MakeModel", [](clsTVN& p) { return QVariant(Car(p).MakeModel()); }, "Sprite 1.2"},
            {"RegNo", [](clsTVN& p) { return QVariant(Car(p).RegNo()); }, "AB12 CDE"},
            {"ListPriceTotal", [](clsTVN& p) { return QVariant(p.Engine().ListPriceTotal()); }, 18750.0},
            {"PurchaseCostTotal", [](clsTVN& p) { return QVariant(p.Engine().PurchaseCostTotal()); },
             17175.5},
            {"RegDate", [](clsTVN& p) { return QVariant(Car(p).RegDate()); }, QDate(2012, 3, 1)},
            {"Age", [](clsTVN& p) { return QVariant(Car(p).Age()); }, "Under 4 Years"},
            {"CubicCapacity", [](clsTVN& p) { return QVariant(int(Car(p).CubicCapacity())); }, 1598},
            {"Transmission", [](clsTVN& p) { return QVariant(Car(p).Transmission()); }, "Manual"},
            {"Fuel", [](clsTVN& p) { return QVariant(Car(p).Fuel()); }, "Diesel"},
            {"MPG", [](clsTVN& p) { return QVariant(double(Car(p).MPG())); }, 52.5},
            {"NoApprovedCo2", [](clsTVN& p) { return QVariant(Car(p).NoApprovedCo2()); }, true},
            {"NoCC", [](clsTVN& p) { return QVariant(Car(p).NoCC()); }, true},
            {"CO2Emission", [](clsTVN& p) { return QVariant(Car(p).CO2Emission()); }, 129},
            {"BusinessMiles", [](clsTVN& p) { return QVariant(Terms(p).BusinessMiles()); }, 12000},
            {"PrivateMiles", [](clsTVN& p) { return QVariant(Terms(p).PrivateMiles()); }, 8000},
            {"CarInsurance", [](clsTVN& p) { return QVariant(Car(p).CarInsurance()); }, 650.25},
            {"Maintenance", [](clsTVN& p) { return QVariant(Car(p).Maintenance()); }, 300.5},
            {"AARAC", [](clsTVN& p) { return QVariant(Car(p).AARAC()); }, 95.0},
            {"CarAvailableFrom", [](clsTVN& p) { return QVariant(Car(p).CarAvailableFrom()); },
             QDate(2012, 4, 6)},
            {"CarAvailableTo", [](clsTVN& p) { return QVariant(Car(p).CarAvailableTo()); },
             QDate(2015, 4, 5)},
            {"DatePoint", [](clsTVN& p) { return QVariant(int(Car(p).DatePoint())); }, 20},
            {"StatutoryRateApplied", [](clsTVN& p) { return QVariant(Terms(p).StatutoryRateApplied()); },
             true},
            {"ResidualPolicy", [](clsTVN& p) { return QVariant(Car(p).ResidualPolicy()); }, true},
            // Taken to whole pence.
            {"ExpectedResidualValue", [](clsTVN& p) { return QVariant(Car(p).ExpectedResidualValue()); },
             4500.57},
            {"EmpContCapitalcosts", [](clsTVN& p) { return QVariant(Terms(p).EmpContCapitalcosts()); },
             1000.0},
            {"EmpContributionToCar", [](clsTVN& p) { return QVariant(Terms(p).EmpContributionToCar()); },
             600.0},
            {"EmpGrossAnnual", [](clsTVN& p) { return QVariant(Terms(p).EmpGrossAnnual()); }, 5000.0},
            {"EmpContAsSalary", [](clsTVN& p) { return QVariant(Terms(p).EmpContAsSalary()); }, 1200.0},
            {"ERCCPrivateActualCost", [](clsTVN& p) { return QVariant(Terms(p).ERCCPrivateActualCost()); },
             true},
            {"EROCPrivateActualCost", [](clsTVN& p) { return QVariant(Terms(p).EROCPrivateActualCost()); },
             false},
            // A mileage rate above 0 puts the actual-cost text aside.
            {"ERCCBusinessMileageRate",
             [](clsTVN& p) { return QVariant(double(Terms(p).ERCCBusinessMileageRate())); }, 0.25},
            {"ERCCBusinessActualCost", [](clsTVN& p) { return QVariant(Terms(p).ERCCBusinessActualCost()); },
             "None"},
            {"EROCBusinessMileageRate",
             [](clsTVN& p) { return QVariant(double(Terms(p).EROCBusinessMileageRate())); }, 0.0},
            {"EROCBusinessActualCost", [](clsTVN& p) { return QVariant(Terms(p).EROCBusinessActualCost()); },
             "False"},
            {"ERCCDispensation", [](clsTVN& p) { return QVariant(Terms(p).ERCCDispensation()); }, true},
            {"ERCCAdvisory", [](clsTVN& p) { return QVariant(Terms(p).ERCCAdvisory()); }, false},
            {"CCFinance", [](clsTVN& p) { return QVariant(double(Terms(p).CCFinance())); }, 5.5},
            {"COFinance", [](clsTVN& p) { return QVariant(double(Terms(p).COFinance())); }, 7.25},
            {"CHSelected", [](clsTVN& p) { return QVariant(Terms(p).CHSelected()); }, true},
            {"CHMonthlyCharge", [](clsTVN& p) { return QVariant(Terms(p).CHMonthlyCharge()); }, 350.5},
            {"CHIncludeInsurance", [](clsTVN& p) { return QVariant(Terms(p).CHIncludeInsurance()); }, true},
            {"CHIncludeRoadTax", [](clsTVN& p) { return QVariant(Terms(p).CHIncludeRoadTax()); }, false},
            {"CHIncludeBreakDown", [](clsTVN& p) { return QVariant(Terms(p).CHIncludeBreakDown()); }, true},
            {"CHServiceCharge", [](clsTVN& p) { return QVariant(Terms(p).CHServiceCharge()); }, 25.75},
            {"CHAnnualMileage", [](clsTVN& p) { return QVariant(Terms(p).CHAnnualMileage()); }, 20000},
            {"CHExcessFirstMiles", [](clsTVN& p) { return QVariant(Terms(p).CHExcessFirstMiles()); }, 2500.0},
            {"CHExcessFirstPence", [](clsTVN& p) { return QVariant(Terms(p).CHExcessFirstPence()); }, 0.05},
            {"CHExcessSecondPence", [](clsTVN& p) { return QVariant(Terms(p).CHExcessSecondPence()); }, 0.08},
            {"PCPSelected", [](clsTVN& p) { return QVariant(Terms(p).PCPSelected()); }, true},
            {"PCPMonthlyCharge", [](clsTVN& p) { return QVariant(Terms(p).PCPMonthlyCharge()); }, 299.99},
            {"PCPIncludeInsurance", [](clsTVN& p) { return QVariant(Terms(p).PCPIncludeInsurance()); },
             false},
            {"PCPIncludeRoadTax", [](clsTVN& p) { return QVariant(Terms(p).PCPIncludeRoadTax()); }, true},
            {"PCPBreakD", [](clsTVN& p) { return QVariant(Terms(p).PCPBreakD()); }, true},
            {"PCPService", [](clsTVN& p) { return QVariant(Terms(p).PCPService()); }, false},
            {"PCPAnnualMileage", [](clsTVN& p) { return QVariant(Terms(p).PCPAnnualMileage()); }, 15000},
            {"PCPExcessFirstMiles", [](clsTVN& p) { return QVariant(Terms(p).PCPExcessFirstMiles()); },
             1000.0},
            {"PCPExcessFirstPence", [](clsTVN& p) { return QVariant(Terms(p).PCPExcessFirstPence()); }, 0.06},
            {"PCPExcessSecondPence", [](clsTVN& p) { return QVariant(Terms(p).PCPExcessSecondPence()); },
             0.09},
        });
}

// A row of an older plan, Null in every column: each property takes its default and the dates stay.
TEST_F(AssumptionsRowTest, ColumnsWithoutAValueGiveTheDefaults) {
    // Every column except CuID is Null.
    Store("", "");
    clsTVN& plan = NewPlanner();
    // Values set before the load show which properties a Null column overwrites. The manufacturer
    // and business miles fall back to "" and 0, while the registration date, the available-from
    // date and the residual value of 800 stay.
    Car(plan).setManufacturer("Kept?");
    Car(plan).setRegDate(QDate(2010, 1, 2));
    Car(plan).setCarAvailableFrom(QDate(2010, 4, 6));
    Car(plan).setExpectedResidualValue(800);
    Terms(plan).setBusinessMiles(99);
    // A Null caCO2 in a row that exists counts as NoFigure, which is different from NoRow.
    EXPECT_EQ(plan.LoadAssumptionsRow(5).kind, StoredCo2::NoFigure);
    Check(plan, {
                    {"Manufacturer", [](clsTVN& p) { return QVariant(Car(p).Manufacturer()); }, ""},
                    {"RegDate", [](clsTVN& p) { return QVariant(Car(p).RegDate()); }, QDate(2010, 1, 2)},
                    {"CarAvailableFrom", [](clsTVN& p) { return QVariant(Car(p).CarAvailableFrom()); },
                     QDate(2010, 4, 6)},
                    {"ExpectedResidualValue",
                     [](clsTVN& p) { return QVariant(Car(p).ExpectedResidualValue()); }, 800.0},
                    {"BusinessMiles", [](clsTVN& p) { return QVariant(Terms(p).BusinessMiles()); }, 0},
                    {"ListPriceTotal", [](clsTVN& p) { return QVariant(p.Engine().ListPriceTotal()); }, 0.0},
                    {"NoCC", [](clsTVN& p) { return QVariant(Car(p).NoCC()); }, false},
                    // What a new plan holds.
                    {"ERCCBusinessActualCost",
                     [](clsTVN& p) { return QVariant(Terms(p).ERCCBusinessActualCost()); }, "True"},
                    {"EROCBusinessActualCost",
                     [](clsTVN& p) { return QVariant(Terms(p).EROCBusinessActualCost()); }, "True"},
                });
}

// Each table entry writes one caCO2 value, loads it into a fresh plan and checks both the kind
// reported and the car's resulting CO2 figure.
TEST_F(AssumptionsRowTest, WhatTheCo2ColumnHeld) {
    const struct {
        // The string is inserted into the SQL as it stands, so "''" stores an empty string and
        // "NULL" stores Null.
        const char* stored; // SQL value; null: no row at all
        StoredCo2::Kind kind;
        // The 77 set before the load marks whether the load wrote the field. NoRow, Null and -5
        // leave 77, while '' , 0 and 0.4 all write 0.
        int32_t carCo2; // the car's figure after the load, from 77 before it
    } rows[] = {
        {nullptr, StoredCo2::NoRow, 77}, {"NULL", StoredCo2::NoFigure, 77}, {"-5", StoredCo2::NoFigure, 77},
        {"''", StoredCo2::Blank, 0},     {"0", StoredCo2::Zero, 0},         {"0.4", StoredCo2::Figure, 0},
        {"129", StoredCo2::Figure, 129},
    };
    // Every pass builds its row again from nothing, so no entry depends on the one before it.
    for (const auto& row : rows) {
        // When row.stored is null, this leaves a row that the delete below then removes, so the
        // load finds no row for plan 5 at all.
        Store("", "");
        if (row.stored)
            Store(", caCO2", QStringLiteral(", ") + row.stored);
        else
            Db()->Execute("DELETE FROM tblCustomerAssumptions WHERE CuID = 5");
        // A new plan each time keeps the car's CO2 from carrying over between entries.
        clsTVN& plan = NewPlanner();
        // The value must be set after NewPlanner and before the load for the 77 in the table to
        // mean "left as it was".
        Car(plan).setCO2Emission(77);
        // The reported kind and the car's field are both checked, because "0.4" reports Figure yet
        // leaves the car at 0.
        const StoredCo2 co2 = plan.LoadAssumptionsRow(5);
        const std::string what = row.stored ? row.stored : "no row";
        EXPECT_EQ(co2.kind, row.kind) << what;
        EXPECT_EQ(Car(plan).CO2Emission(), row.carCo2) << what;
        // The figure is only compared when the kind is Figure. For "0.4" it must equal the 0 the
        // car was given.
        if (co2.kind == StoredCo2::Figure) {
            EXPECT_EQ(co2.figure, row.carCo2) << what;
        }
    }
}

// Drops the table so that the load's query has nothing to read.
TEST_F(AssumptionsRowTest, AFailureRises) {
    clsTVN& plan = NewPlanner();
    // The drop goes through the plan's own PlanDatabase handle, so the table is gone for the very
    // database the load will query.
    plan.PlanDatabase->Execute("DROP TABLE tblCustomerAssumptions");
    // RaisedError runs the load and returns the error code it raised. Any code other than 0 shows
    // that the failure reached the caller and was not swallowed.
    EXPECT_NE(test_support::RaisedError([&] { plan.LoadAssumptionsRow(5); }), 0);
}

} // namespace

// A whole plan from entry to totals: built through the plan objects, saved to the keyed plan database,
// loaded back into a fresh plan object, then read year by year and totalled for the whole period.

#include "tests/calc/EngineFixture.h"

#include "calc/ResidualLabelPort.h"
#include "core/Globals.h"

#include <gtest/gtest.h>

namespace {

using enginetest::EngineFixture;

class EndToEndTest : public EngineFixture {
protected:
    // A petrol car listed at 20000 (bought for 18000 on 06/04/2008), 160 g/km, 1598 cc, 35 mpg, for the
    // three tax years 2008/09 to 2010/11; 10000 business and 5000 private miles a year, all fuel paid by
    // a VAT-registered employer at 28% corporation tax who writes cars off by 25% a year, straight line;
    // an employee paying 40% income tax offered 5000 a year cash, with a 40p a mile allowance for the own
    // car's business miles.
    void EnterPlan() {
        Customer().setCustomerName(QStringLiteral("Hallam Engineering Ltd"));
        Customer().setEmployeeName(QStringLiteral("J. Marsh"));
        Customer().setVatRegistered(true);
        Customer().setEmCorpTax(28);
        Customer().setEmDepreciation(25);
        Customer().setEmStraightLine(true);
        Customer().setEmReducingBalance(false);

        Car().setManufacturer(QStringLiteral("Ardent"));
        Car().setMakeModel(QStringLiteral("Ardent 1.6 LS"));
        Car().setFuel(QStringLiteral("Petrol"));
        Car().setCubicCapacity(1598);
        Car().setMPG(35);
        Car().setCO2EmissionActual(160);
        Car().setCO2Emission(160);
        Car().setRegDate(QDate(2008, 4, 6));
        Car().setDatePurchased(QDate(2008, 4, 6));
        Car().setListPrice(20000);
        Car().setPurchaseCost(18000);
        Car().setMaintenance(450);
        Car().setCarInsurance(600);
        Car().setAARAC(120);
        Car().setCarAvailableFrom(QDate(2008, 4, 6));
        Car().setCarAvailableTo(QDate(2011, 4, 5));
        Engine().setListPriceTotal(20000);
        Engine().setPurchaseCostTotal(18000);

        Assumptions().setIncomeTax(40);
        Assumptions().setBusinessMiles(10000);
        Assumptions().setPrivateMiles(5000);
        Assumptions().setERCCPrivateActualCost(true);
        Assumptions().setERCCBusinessActualCost(QStringLiteral("True"));
        Assumptions().setEROCBusinessActualCost(QStringLiteral("0"));
        Assumptions().setEROCBusinessMileageRate(0.40f);
        Assumptions().setEmpGrossAnnual(5000);
        Assumptions().setCCFinance(6);
        Assumptions().setCOFinance(6);
        Rates().setPetrol(1.10f);
    }

    // What the plan entry window reads back into the plan objects when it opens a plan: its assumptions
    // row, with the price totals the engine holds.
    void LoadPlanAssumptions(int32_t id) {
        auto rs = Db()->OpenRecordset(QStringLiteral("SELECT * FROM tblCustomerAssumptions WHERE CuID = ?"),
                                      rt::db::RecordsetType::Snapshot, {id});
        ASSERT_FALSE(rs->AtEOF()) << "no assumptions row for plan " << id;
        const auto field = [&rs](const char* column) -> const rt::db::Field& {
            return rs->Fields(QString::fromLatin1(column));
        };
        Car().setManufacturer(field("CaManufacturer").AsString());
        Car().setMakeModel(field("caVehicleModel").AsString());
        Car().setFuel(field("caFuelType").AsString());
        Car().setCubicCapacity(field("caEngineSize").AsInteger());
        Car().setMPG(field("caMPG").AsSingle());
        Car().setCO2EmissionActual(field("caCO2").AsLong());
        Car().setCO2Emission(field("caCO2").AsLong());
        Car().setRegDate(field("caRegistrationDate").AsDate().date());
        Car().setMaintenance(field("caMaintenance").AsDouble());
        Car().setCarInsurance(field("caInsurance").AsDouble());
        Car().setAARAC(field("caAARAC").AsDouble());
        Car().setCarAvailableFrom(field("caAvailableFrom").AsDate().date());
        Car().setCarAvailableTo(field("caAvailableTo").AsDate().date());
        Car().setDatePoint(field("caDatePoint").AsInteger());
        Engine().setListPriceTotal(field("caVehicleMLP").AsDouble());
        Engine().setPurchaseCostTotal(field("caVehiclePurchasePrice").AsDouble());
        Assumptions().setBusinessMiles(field("caBusinessMiles").AsLong());
        Assumptions().setPrivateMiles(field("caPrivateMiles").AsLong());
        Assumptions().setERCCPrivateActualCost(field("caCCPrivateFuel").AsBool());
        Assumptions().setEROCPrivateActualCost(field("caCOPrivateFuel").AsBool());
        Assumptions().setERCCBusinessActualCost(field("caCCBusinessFuel").AsString());
        Assumptions().setEROCBusinessActualCost(field("caCOBusinessFuel").AsString());
        Assumptions().setERCCBusinessMileageRate(field("caCCMileageRate").AsSingle());
        Assumptions().setEROCBusinessMileageRate(field("caCOMileageRate").AsSingle());
        Assumptions().setEmpGrossAnnual(field("caGrossAnnual").AsDouble());
        Assumptions().setCCFinance(field("caCCFinance").AsSingle());
        Assumptions().setCOFinance(field("caCOFinance").AsSingle());
    }
};

// Car benefit, fuel benefit and Class 1A by hand from HMRC's published rates of those years:
// - appropriate percentage (ITEPA 2003 s.139): 15% at the relevant threshold, 1% more for each full
//   5 g/km above it; the threshold was 135 g/km for 2008/09 and 2009/10 and 130 g/km for 2010/11, so
//   160 g/km gives 20%, 20% and 21%;
// - car fuel benefit (s.150): that percentage of 16900 for 2008/09 and 2009/10 and of 18000 for 2010/11;
// - tax at the employee's 40%; Class 1A at 12.8% (2003/04 to 2010/11) on car plus fuel benefit.
// Every year is a whole tax year of 365 days.
TEST_F(EndToEndTest, SavedAndReloadedPlanGivesThePublishedYearFiguresAndItsTotals) {
    EnterPlan();
    ASSERT_TRUE(Plan().SaveEntirePlan()) << Prompts().join('\n').toStdString();
    const int32_t id = Customer().ID();
    ASSERT_GT(id, 0);

    // A fresh plan object, as after closing the plan and opening it again.
    gPlanner = std::make_unique<clsTVN>();
    ASSERT_TRUE(Plan().LoadCustomer(id));
    ASSERT_TRUE(Plan().LoadAccData(id));
    LoadPlanAssumptions(id);
    ASSERT_EQ(Customer().CustomerName(), QStringLiteral("Hallam Engineering Ltd"));
    ASSERT_TRUE(Customer().VatRegistered());
    ASSERT_EQ(Assumptions().IncomeTax(), 40.0f);
    ASSERT_EQ(Car().PurchaseCost(), 18000);
    // The report runs the residual-value pass before it reads anything.
    Engine().ResidualDate();
    ASSERT_EQ(Engine().LastYear(), 3);

    struct Row {
        int16_t position;
        const char* year;
        double percentage;
        double carBenefit;  // 40% of percentage x 20000
        double fuelBenefit; // 40% of percentage x the fuel multiplier
        double class1A;     // 12.8% of both charges
    };
    const Row rows[] = {
        {1, "2008/09", 20, 1600.00, 1352.00, 944.64},  // 4000 + 3380
        {2, "2009/10", 20, 1600.00, 1352.00, 944.64},  // 4000 + 3380
        {3, "2010/11", 21, 1680.00, 1512.00, 1021.44}, // 4200 + 3780
    };
    for (const Row& row : rows) {
        ASSERT_GT(SelectPosition(row.position), 0);
        const QString year = Engine().CalcTaxYear();
        const double percentage = Engine().PercentageCharge();
        const double carBenefit = Engine().CarBenefit();
        const double fuelBenefit = Engine().FuelBenefit();
        const double class1A = Engine().Class1ANIC();
        EXPECT_EQ(year, QString::fromLatin1(row.year));
        EXPECT_DOUBLE_EQ(percentage, row.percentage) << row.year;
        EXPECT_NEAR(carBenefit, row.carBenefit, 0.005) << row.year;
        EXPECT_NEAR(fuelBenefit, row.fuelBenefit, 0.005) << row.year;
        EXPECT_NEAR(class1A, row.class1A, 0.005) << row.year;
    }

    // Pinned once reviewed. With the car the employee pays only the tax on the two benefits, 2952, 2952
    // and 3192: the employer pays all the fuel. With cash the employee bears the own car's running costs,
    // fuel, finance and depreciation and the tax on the cash, less the cash and the mileage allowance.
    // The employer's totals are in the order the summary sheet reads them.
    EXPECT_DOUBLE_EQ(Engine().EmployeeTotalCC(), 9096.00);
    EXPECT_DOUBLE_EQ(Engine().EmployeeTotalCO(), 6279.48);
    EXPECT_DOUBLE_EQ(Engine().EmployerTotalCC(), 21116.22);
    EXPECT_DOUBLE_EQ(Engine().EmployerTotalCO(), 20234.07);
    EXPECT_TRUE(Prompts().isEmpty()) << Prompts().join('\n').toStdString();
    EXPECT_EQ(Car().TaxYearSelector(), 0);
}

} // namespace

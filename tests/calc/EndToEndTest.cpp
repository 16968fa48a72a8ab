// A whole plan from entry to totals: built through the plan objects, saved to the keyed plan database,
// loaded back into a fresh plan object, then read year by year and totalled for the whole period.

#include "tests/calc/EngineFixture.h"
#include "tests/calc/SamplePlan.h"
#include "tests/calc/SavedPlan.h"

#include "calc/ResidualLabelPort.h"
#include "core/Globals.h"

#include <gtest/gtest.h>

namespace {

using enginetest::EngineFixture;

// The sample plan until 05/04/2011: the three tax years 2008/09 to 2010/11.
using EndToEndTest = EngineFixture;

// Car benefit, fuel benefit and Class 1A by hand from HMRC's published rates of those years:
// - appropriate percentage (ITEPA 2003 s.139): 15% at the relevant threshold, 1% more for each full
//   5 g/km above it; the threshold was 135 g/km for 2008/09 and 2009/10 and 130 g/km for 2010/11, so
//   160 g/km gives 20%, 20% and 21%;
// - car fuel benefit (s.150): that percentage of 16900 for 2008/09 and 2009/10 and of 18000 for 2010/11;
// - tax at the employee's 40%; Class 1A at 12.8% (2003/04 to 2010/11) on car plus fuel benefit.
// Every year is a whole tax year of 365 days.
TEST_F(EndToEndTest, SavedAndReloadedPlanGivesThePublishedYearFiguresAndItsTotals) {
    enginetest::EnterPlan(QDate(2011, 4, 5));
    ASSERT_TRUE(Plan().SaveEntirePlan()) << Prompts().join('\n').toStdString();
    const int32_t id = Customer().ID();
    ASSERT_GT(id, 0);

    // A fresh plan object, as after closing the plan and opening it again.
    ASSERT_TRUE(enginetest::ReloadPlan(id, *Db()));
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

    // With the car the employee pays only the tax on the two benefits (the National Insurance on a car
    // and its fuel is the employer's Class 1A alone, SSCBA 1992 s.10): 1600 + 1352 + 1600 + 1352 + 1680 +
    // 1512 = 9096. With cash the employee bears the own car's running costs, fuel, finance and depreciation
    // and the tax on the cash, less the cash and the mileage allowance. The employer's totals are in the
    // order the summary sheet reads them; the sheets' rows add up to each (the report tests read them back).
    // The employer does not pay the own car's private fuel, so the cash option's relief carries no VAT fuel
    // scale charge. The company car's scale charges of 2008/09 and 2009/10 are weighed by the days at each
    // VAT rate (17.5 % to 30/11/2008, 15 % from 01/12/2008 to 31/12/2009, 17.5 % after): 157.52 and 136.60.
    EXPECT_DOUBLE_EQ(Engine().EmployeeTotalCC(), 9096.00);
    EXPECT_DOUBLE_EQ(Engine().EmployeeTotalCO(), 6279.48);
    EXPECT_DOUBLE_EQ(Engine().EmployerTotalCC(), 21129.36);
    EXPECT_DOUBLE_EQ(Engine().EmployerTotalCO(), 20387.49);
    EXPECT_TRUE(Prompts().isEmpty()) << Prompts().join('\n').toStdString();
    EXPECT_EQ(Car().TaxYearSelector(), 0);
}

} // namespace

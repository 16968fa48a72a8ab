// Whole-period totals: the tax-year loop each runs, every term taken at pence, the numbered-step box of
// the employee's company-car total, the employer's per-year store, the depreciation and allowance passes
// and the window events the employer's company-car total lets run.

#include "tests/calc/EngineFixture.h"

#include "core/Globals.h"
#include "runtime/ui/EventPump.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <cfloat>
#include <functional>
#include <vector>

namespace enginetest {

// Reads and writes the employer's per-year store, which only EmployerTotalCC uses.
struct TotalsProbe {
    static double YearTotal(clsCalculations& engine, int16_t year) {
        return static_cast<TotalsFigures&>(engine).YearTotal(year);
    }
    static void setYearTotal(clsCalculations& engine, int16_t year, double value) {
        static_cast<TotalsFigures&>(engine).setYearTotal(year, value);
    }
};

} // namespace enginetest

namespace {

using enginetest::EngineFixture;
using enginetest::TotalsProbe;

struct Total {
    const char* name;
    double (TotalsFigures::*member)();
};

const Total kTotals[] = {
    {"EmployeeTotalCC", &TotalsFigures::EmployeeTotalCC},
    {"EmployeeTotalCO", &TotalsFigures::EmployeeTotalCO},
    {"EmployerTotalCC", &TotalsFigures::EmployerTotalCC},
    {"EmployerTotalCO", &TotalsFigures::EmployerTotalCO},
};

class TotalsFiguresTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // A petrol car without road tax from 2009/10 (99 g/km), and no income tax: the figures the tests
        // do not look at stay 0.
        Car().setFuel(QStringLiteral("Petrol"));
        Car().setMPG(40);
        Car().setRegDate(QDate(2008, 4, 6));
        Car().setCO2Emission(99);
        Car().setCO2EmissionActual(99);
        Assumptions().setIncomeTax(0);
    }

    // A car the employer bought for 20000 when it was registered and depreciates by a quarter a year,
    // straight line.
    void BoughtCar() {
        Car().setDatePurchased(Car().RegDate());
        Engine().setPurchaseCostTotal(20000);
        Engine().setListPriceTotal(20000);
        Car().setPurchaseCost(20000);
        Car().setListPrice(20000);
        Customer().setEmDepreciation(25);
        Customer().setEmStraightLine(true);
        Customer().setEmCorpTax(28);
    }

    void ClearYearStores() {
        for (int16_t year = 1; year <= gMaxTaxYearID; ++year) {
            Engine().setDepreciationCost(year, 0);
            Engine().setWDA(year, 0);
        }
    }

    // A period of review of whole tax years, the first starting in April of firstYear.
    void Years(int firstYear, int count) {
        SetPeriod(QDate(firstYear, 4, 6), QDate(firstYear + count, 4, 5));
    }

    double Run(const Total& total) { return (Engine().*total.member)(); }

    double YearTotal(int16_t year) { return TotalsProbe::YearTotal(Engine(), year); }
};

// One small plan worked out by hand, term by term, for the one tax year 2012/13 (365 days): a petrol car
// of 99 g/km listed at 20000 (bought for 18000, financed at 5 %), 600 a year maintenance and no other
// running costs; 5000 private miles a year at 40 mpg and 1.25 a litre, no business miles; the employee
// pays income tax at 20 % and contributes 1200 a year to running costs, or takes 3000 a year cash and
// runs an own car on 5 % finance; a VAT-registered employer pays the private fuel of both cars; no
// corporation tax, so no relief and no allowances; the car is hired and the own car on contract purchase
// at no charge, so neither depreciation pass runs.
// Published figures of 2012/13: 10 % for 76 to 99 g/km; fuel multiplier 20200; VAT 20 %; VAT fuel scale
// charge 665 for 120 g/km or less, of which the VAT is 1/6; National Insurance 12 % employee, 13.8 %
// employer. Private fuel: 5000 / 40 x 1.25 x 4.5461 = 710.328125, net of VAT 591.940104.
// Every term is taken at pence before it is added.
TEST_F(TotalsFiguresTest, SmallPlanTotalsWorkedByHand) {
    Years(2012, 1);
    Customer().setVatRegistered(true);
    Customer().setEmCorpTax(0);
    Car().setRegDate(QDate(2012, 4, 6));
    Car().setCO2Emission(99);
    Car().setCO2EmissionActual(99);
    Car().setListPrice(20000);
    Car().setPurchaseCost(18000);
    Car().setMaintenance(600);
    Engine().setListPriceTotal(20000);
    Engine().setPurchaseCostTotal(18000);
    Rates().setPetrol(1.25f);
    Assumptions().setIncomeTax(20);
    Assumptions().setPrivateMiles(5000);
    Assumptions().setBusinessMiles(0);
    Assumptions().setERCCBusinessActualCost(QStringLiteral("0"));
    Assumptions().setEROCBusinessActualCost(QStringLiteral("0"));
    Assumptions().setERCCPrivateActualCost(true);
    Assumptions().setEROCPrivateActualCost(true);
    Assumptions().setStatutoryRateApplied(true);
    Assumptions().setEmpContributionToCar(1200);
    Assumptions().setEmpGrossAnnual(3000);
    Assumptions().setCCFinance(5);
    Assumptions().setCOFinance(5);
    Assumptions().setCHSelected(true);
    Assumptions().setPCPSelected(true);

    struct Term {
        double value;
        const char* working;
    };
    struct Row {
        Total total;
        std::vector<Term> terms;
    };
    const Row rows[] = {
        {kTotals[0],
         {
             {160.00, "car benefit: (10% x 20000 - 1200) x 20%"},
             {1200.00, "the running-cost contribution"},
             {404.00, "fuel benefit: 10% x 20200 = 2020, x 20%"},
             {0, "PAYE and NI on mileage cash: no business miles"},
             {710.33, "private fuel"},
             {-710.33, "which the employer pays"},
         }},
        {kTotals[1],
         {
             {600.00, "own car's maintenance"},
             {-3000.00, "the cash"},
             {742.07, "PAYE: (3000 + 710.328125) x 20% = 742.065625"},
             {445.24, "NI: 3710.328125 x 12% = 445.239375"},
             {710.33, "private fuel"},
             {-710.33, "which the employer pays"},
             {900.00, "own car's finance: 18000 x 5%"},
         }},
        {kTotals[2],
         {
             {500.00, "maintenance net of VAT: 600 - 600 x 0.2 / 1.2"},
             {-1200.00, "the contribution, all kept: no supply for VAT (HMRC VIT55100)"},
             {591.94, "private fuel net of VAT"},
             {900.00, "finance: 18000 x 5%"},
             {0, "Class 1 NI on mileage cash: no business miles"},
             {389.16, "Class 1A: (2020 + 800) x 13.8%"},
             {110.83, "VAT fuel scale charge: 665 / 6 = 110.8333"},
         }},
        {kTotals[3],
         {
             {3000.00, "the cash"},
             {110.83, "VAT fuel scale charge"},
             {591.94, "private fuel net of VAT"},
             {512.03, "Class 1 NI: (3000 + 710.328125) x 13.8% = 512.025281"},
         }},
    };
    for (const Row& row : rows) {
        double expected = 0;
        for (const Term& term : row.terms)
            expected += term.value;
        EXPECT_NEAR(Run(row.total), expected, 1e-9) << row.total.name;
    }
    EXPECT_TRUE(Prompts().isEmpty()) << Prompts().join('\n').toStdString();
}

// The employee's cash-option total takes the mileage allowance relief of business miles the employer pays
// nothing for. 2012/13 (365 days), 10,000 business miles in the own car at 40 mpg and 1.25 a litre:
// 10,000 / 40 x 1.25 x 4.5461 = 1,420.65625, paid as 1,420.66, none of it repaid ("No" to actual costs,
// no rate); 5,000 cash to a 40 % taxpayer. Tax: 5,000 x 40% less the relief on the approved 10,000 x 45p =
// 4,500 (ITEPA 2003 ss.230, 231), 2,000 - 1,800 = 200; NI 5,000 x 2% = 100 (above the upper earnings
// limit, SSCBA 1992 s.8). The own car is on contract purchase at no charge, so nothing is depreciated.
TEST_F(TotalsFiguresTest, EmployeeCashOptionTotalTakesTheReliefWhenNothingIsPaid) {
    Years(2012, 1);
    Rates().setPetrol(1.25f);
    Assumptions().setIncomeTax(40);
    Assumptions().setBusinessMiles(10000);
    Assumptions().setPrivateMiles(0);
    Assumptions().setEROCBusinessActualCost(QStringLiteral("False"));
    Assumptions().setEROCBusinessMileageRate(0);
    Assumptions().setStatutoryRateApplied(false);
    Assumptions().setEmpGrossAnnual(5000);
    Assumptions().setCOFinance(0);
    Assumptions().setPCPSelected(true);
    EXPECT_NEAR(Run(kTotals[1]), 1420.66 - 5000 + 200 + 100, 1e-9);
    EXPECT_TRUE(Prompts().isEmpty()) << Prompts().join('\n').toStdString();
}

// The employer's cash-option total of the one tax year 2012/13 (365 days), worked out by hand: 3000 cash,
// 5000 private miles at 40 mpg and 1.25 a litre (710.328125, net of 20 % VAT 591.940104), a VAT-registered
// employer paying 20 % corporation tax, employer's NI at 13.8 %, the VAT fuel scale charge of 2012/13 for
// 120 g/km or less 665 / 6 = 110.833333. Paying the own car's private fuel brings in the fuel, the scale
// charge and the NI on the fuel, and the relief on all of them; not paying it brings in none. The same
// figure whatever the fuel benefit charge an earlier figure (or the company car's total) left behind.
TEST_F(TotalsFiguresTest, EmployerCashOptionTotalIsTheSameWhateverRanBefore) {
    Years(2012, 1);
    Customer().setVatRegistered(true);
    Customer().setEmCorpTax(20);
    Car().setRegDate(QDate(2012, 4, 6));
    Rates().setPetrol(1.25f);
    Assumptions().setPrivateMiles(5000);
    Assumptions().setBusinessMiles(0);
    Assumptions().setERCCPrivateActualCost(false);
    Assumptions().setEmpGrossAnnual(3000);
    Assumptions().setCHSelected(true);
    Assumptions().setPCPSelected(true);
    struct Row {
        bool paysPrivateFuel;
        double expected;
        const char* working;
    };
    const Row rows[] = {
        {true, 3000 + 110.83 + 591.94 + 512.03 - 842.96,
         "NI (3000 + 710.328125) x 13.8% = 512.025281; relief 20% x (512.025281 + 110.833333 + 3000 + "
         "591.940104) = 842.959744"},
        {false, 3000 + 414.00 - 682.80, "NI 3000 x 13.8% = 414; relief 20% x 3414 = 682.80"},
    };
    const std::function<void()> before[] = {
        [] {},
        [&] { Engine().setVATScaleCharge(999.99); },
        [&] { Engine().EmployerTotalCC(); },
    };
    for (const Row& row : rows) {
        Assumptions().setEROCPrivateActualCost(row.paysPrivateFuel);
        for (std::size_t b = 0; b < std::size(before); ++b) {
            before[b]();
            EXPECT_NEAR(Engine().EmployerTotalCO(), row.expected, 1e-9)
                << row.working << " (before: " << b << ')';
        }
    }
    EXPECT_TRUE(Prompts().isEmpty()) << Prompts().join('\n').toStdString();
}

// Every total examines each index of the tax-year table, adds only those in the period and leaves the
// first year selected, with the car's days still those of the last index examined.
TEST_F(TotalsFiguresTest, OneYearPlanAddsOnlyItsYearAndLeavesTheFirstSelected) {
    ASSERT_GE(gMaxTaxYearID, 3);
    // Only the unused allowance paid as salary with the car and the cash alternative, 1000 each a year:
    // the employer pays both and the employee gets both. The cash carries National Insurance at the
    // 2009/10 rates, 11% for the employee and 12.8% for the employer. The car is hired and on contract
    // purchase, so that no depreciation pass selects a year after the loop.
    Assumptions().setEmpContAsSalary(1000);
    Assumptions().setEmpGrossAnnual(1000);
    Assumptions().setCHSelected(true);
    Assumptions().setPCPSelected(true);
    struct Row {
        Total total;
        double expected;
    };
    const Row rows[] = {
        {kTotals[0], -1000},
        {kTotals[1], -1000 + 110},
        {kTotals[2], 1000},
        {kTotals[3], 1000 + 128},
    };
    for (const Row& row : rows) {
        Years(2009, 1);
        ASSERT_EQ(Car().NumberDaysAvailable(), 365);
        EXPECT_DOUBLE_EQ(Run(row.total), row.expected) << row.total.name;
        EXPECT_EQ(Car().TaxYearSelector(), 0) << row.total.name << ": the first year is stored as 0";
        EXPECT_EQ(Car().NumberDaysAvailable(), 0) << row.total.name << ": days of the last index examined";
    }
    EXPECT_TRUE(Prompts().isEmpty()) << Prompts().join('\n').toStdString();
}

// A term is taken at pence before it is added: 0.004 a year adds nothing over any number of years,
// where the unrounded sum would reach a penny.
TEST_F(TotalsFiguresTest, EachTermIsTakenAtPence) {
    struct Row {
        Total total;
        double contribution;
        double cash;
        double expected;
    };
    const Row rows[] = {
        {kTotals[0], 0.004, 0, 0},     {kTotals[0], 0.005, 0, 0.03}, {kTotals[1], 0, 0.004, 0},
        {kTotals[1], 0, 0.005, -0.03}, {kTotals[2], 0.004, 0, 0},    {kTotals[2], 0.005, 0, -0.03},
        {kTotals[3], 0, 0.004, 0},     {kTotals[3], 0, 0.005, 0.03},
    };
    for (const Row& row : rows) {
        Years(2009, 3);
        Assumptions().setEmpContributionToCar(row.contribution);
        Assumptions().setEmpGrossAnnual(row.cash);
        EXPECT_DOUBLE_EQ(Run(row.total), row.expected)
            << row.total.name << ": contribution " << row.contribution << ", cash " << row.cash;
    }
    EXPECT_TRUE(Prompts().isEmpty()) << Prompts().join('\n').toStdString();
}

// The employee's payment for private use of the car is no supply for VAT (HMRC VIT55100): a registered
// employer keeps all of it, so 1200 a year lowers the employer's company-car total by 1200 for every
// year, registered or not (2012/13 and 2013/14, VAT 20 %; no list price, so no Class 1A moves with it).
TEST_F(TotalsFiguresTest, ARegisteredEmployerKeepsTheWholeRunningCostContribution) {
    for (const bool registered : {false, true}) {
        Years(2012, 2);
        Customer().setVatRegistered(registered);
        Assumptions().setEmpContributionToCar(0);
        const double without = Engine().EmployerTotalCC();
        Assumptions().setEmpContributionToCar(1200);
        EXPECT_NEAR(without - Engine().EmployerTotalCC(), 2 * 1200, 1e-9) << "registered " << registered;
    }
    EXPECT_TRUE(Prompts().isEmpty()) << Prompts().join('\n').toStdString();
}

// "True" exactly, and nothing else, means the employer reimburses the actual cost of business miles.
TEST_F(TotalsFiguresTest, OnlyTheExactTextTrueCountsAsActualCost) {
    Years(2009, 1);
    Assumptions().setBusinessMiles(10000);
    Assumptions().setERCCBusinessActualCost(QStringLiteral("True"));
    const double withTrue = Engine().EmployeeTotalCC();
    Assumptions().setERCCBusinessActualCost(QStringLiteral("true"));
    const double withLowerCase = Engine().EmployeeTotalCC();
    Assumptions().setERCCBusinessActualCost(QStringLiteral("0"));
    const double withRate = Engine().EmployeeTotalCC();
    EXPECT_EQ(withLowerCase, withRate);
    EXPECT_NE(withTrue, withRate);
}

// A step of EmployeeTotalCC that fails shows a box naming the step and the capital contribution of the
// moment; the total leaves that term out and goes on. Here a list price near the largest number makes
// each year's car benefit 1e308, so adding the second year's overflows.
TEST_F(TotalsFiguresTest, EmployeeCompanyCarTotalNamesTheFailingStepAndCarriesOn) {
    Years(2011, 3); // from 2011/12 no price cap stands between the price and the overflow
    Assumptions().setIncomeTax(1000);
    const double percentage = Engine().PercentageCharge();
    ASSERT_GT(percentage, 0);
    Engine().setListPriceTotal(1e307 / (percentage / 100));

    const double total = Engine().EmployeeTotalCC();

    const QString prompt = QStringLiteral("Error occurred at property EmployeeTotalCC - Line(7) Value 0");
    ASSERT_EQ(boxes.Calls.size(), 2u) << Prompts().join('\n').toStdString();
    for (const auto& call : boxes.Calls) {
        EXPECT_EQ(call.prompt, prompt);
        EXPECT_EQ(call.title, QStringLiteral("6"));
        EXPECT_EQ(call.icon, rt::ui::Icon::Critical);
        EXPECT_EQ(call.buttons, rt::ui::Buttons::OKOnly);
    }
    EXPECT_DOUBLE_EQ(total, 1e308) << "the first year's car benefit, the total completed";
    EXPECT_EQ(Car().TaxYearSelector(), 0);
}

// The box shows the capital contribution worked out afresh for the year that failed.
TEST_F(TotalsFiguresTest, EmployeeCompanyCarTotalBoxShowsTheYearsCapitalContribution) {
    Years(2011, 2);
    Assumptions().setIncomeTax(1000);
    Assumptions().setEmpContCapitalcosts(1460);
    const double percentage = Engine().PercentageCharge();
    Engine().setListPriceTotal(1e307 / (percentage / 100));

    Engine().EmployeeTotalCC();

    ASSERT_EQ(boxes.Calls.size(), 1u) << Prompts().join('\n').toStdString();
    EXPECT_EQ(boxes.Calls[0].prompt,
              QStringLiteral("Error occurred at property EmployeeTotalCC - Line(7) Value 730"));
    EXPECT_EQ(Report().CommCCEmployeeCapCosts(), QStringLiteral("1460 x (365/730) = 730.00"));
}

// The employer's company-car total builds each counted year in its own store and clears the others;
// a year's figure is what the total adds for it.
TEST_F(TotalsFiguresTest, EmployerYearStoreHoldsTheCountedYearsOnly) {
    ASSERT_GE(gMaxTaxYearID, 5);
    for (int16_t year = 1; year <= gMaxTaxYearID; ++year)
        TotalsProbe::setYearTotal(Engine(), year, 99);
    Years(2009, 3);
    Assumptions().setCHSelected(true); // no depreciation or allowances: the total is the years' sum
    Assumptions().setEmpContAsSalary(1000);

    const double total = Engine().EmployerTotalCC();

    for (int16_t year = 1; year <= 3; ++year)
        EXPECT_EQ(YearTotal(year), 1000) << "year " << year;
    for (int16_t year = 4; year <= gMaxTaxYearID; ++year)
        EXPECT_EQ(YearTotal(year), 0) << "year " << year;
    EXPECT_EQ(total, 3000);
    EXPECT_TRUE(Prompts().isEmpty()) << Prompts().join('\n').toStdString();
}

// Depreciation and allowances run for the counted years, one pass after the other, unless the car is
// hired; the own car is depreciated unless it is on contract purchase. Either car, bought for 20000 and
// written off by 25 % a year straight line, loses 5000 a year; the 99 g/km company car gets a 100 %
// first-year allowance (cars of 110 g/km or less bought new from April 2008: registered on the period's
// first day, when it is bought).
TEST_F(TotalsFiguresTest, DepreciationPassesRunUnlessTheCarIsHiredOrOnContractPurchase) {
    struct Row {
        Total total;
        bool hired;
        bool contractPurchase;
        double depreciation; // each of the three years
        double firstAllowance;
    };
    const Row rows[] = {
        {kTotals[2], false, false, 5000, 20000}, {kTotals[2], true, false, 0, 0},
        {kTotals[2], false, true, 5000, 20000},  {kTotals[1], false, false, 5000, 0},
        {kTotals[1], false, true, 0, 0},         {kTotals[1], true, false, 5000, 0},
        {kTotals[0], false, false, 0, 0},        {kTotals[3], false, false, 0, 0},
    };
    for (const Row& row : rows) {
        ClearYearStores();
        Years(2009, 3);
        Car().setRegDate(QDate(2009, 4, 6));
        BoughtCar();
        Engine().setLastYear(3);
        Assumptions().setCHSelected(row.hired);
        Assumptions().setPCPSelected(row.contractPurchase);

        Run(row.total);

        for (int16_t year = 1; year <= 3; ++year)
            EXPECT_NEAR(Engine().DepreciationCost(year), row.depreciation, 1e-6)
                << row.total.name << " hired " << row.hired << " contract purchase " << row.contractPurchase
                << ", year " << year;
        EXPECT_NEAR(Engine().WDA(1), row.firstAllowance, 1e-6)
            << row.total.name << " hired " << row.hired << " contract purchase " << row.contractPurchase;
        EXPECT_EQ(Engine().DepreciationCost(4), 0) << row.total.name << ": only the counted years";
    }
}

// The employer's company-car total adds the depreciation of the years, subtracts the tax relieved by
// allowances and adds the tax on a balancing charge. The 99 g/km car bought for 20000 and written off
// by 5000 a year gets a 100% first-year allowance (cars of 110 g/km or less bought new from April 2008):
// 20000 at 28% relieves 5600 in the first year; the residual 5000 is a balancing charge in the last, 1400.
TEST_F(TotalsFiguresTest, EmployerCompanyCarTotalAddsDepreciationLessAllowances) {
    Years(2009, 3);
    Car().setRegDate(QDate(2009, 4, 6));
    BoughtCar();
    Engine().setLastYear(3);
    Assumptions().setCHSelected(true);
    const double hired = Engine().EmployerTotalCC();
    Assumptions().setCHSelected(false);
    const double owned = Engine().EmployerTotalCC();

    EXPECT_NEAR(owned - hired, 3 * 5000 - 5600 + 1400, 1e-6);
    EXPECT_EQ(Engine().NegOperator(), QStringLiteral("+"));
}

// Window events run once in each counted year of the employer's company-car total, and in no other
// total.
TEST_F(TotalsFiguresTest, EventsRunOncePerCountedYearOfTheEmployerCompanyCarTotal) {
    struct Row {
        Total total;
        int passes;
    };
    const Row rows[] = {{kTotals[0], 0}, {kTotals[1], 0}, {kTotals[2], 3}, {kTotals[3], 0}};
    for (const Row& row : rows) {
        Years(2009, 3);
        Assumptions().setCHSelected(true);
        rt::ui::CountingEventPump pump;
        Run(row.total);
        EXPECT_EQ(pump.Count(), row.passes) << row.total.name;
    }
}

// A window that takes key presses as the user's commands.
class CommandWindow : public QWindow {
public:
    std::function<void()> onCommand;

protected:
    void keyPressEvent(QKeyEvent*) override { onCommand(); }
};

// While the employer's company-car total lets events run, timers fire but a key the user presses waits
// until the total has finished.
TEST_F(TotalsFiguresTest, UserCommandArrivingDuringTheTotalRunsAfterIt) {
    Years(2009, 3);
    Assumptions().setCHSelected(true);
    CommandWindow window;
    window.resize(100, 100);
    window.show();
    QCoreApplication::processEvents();

    bool totalRunning = false;
    int timerRuns = 0;
    int commandsDuringTotal = 0;
    int commands = 0;
    window.onCommand = [&] {
        ++commands;
        if (totalRunning)
            ++commandsDuringTotal;
    };
    QTimer::singleShot(0, [&] {
        ++timerRuns;
        // The user presses a key while the total is under way.
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            &window, QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    });

    totalRunning = true;
    Engine().EmployerTotalCC();
    totalRunning = false;

    EXPECT_EQ(timerRuns, 1) << "the timer runs within the total";
    EXPECT_EQ(commands, 0) << "the key waits for the total";
    QCoreApplication::processEvents(); // back in the window's event loop
    EXPECT_EQ(commands, 1) << "the key runs once the total is done";
    EXPECT_EQ(commandsDuringTotal, 0);
}

} // namespace

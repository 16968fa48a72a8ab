// Contributions and cash alternative by year, car benefit, employee PAYE and National Insurance, and
// employer Class 1 National Insurance.
//
// Rates: employee NI 11 % (1 % at 40 % tax) and employer 12.8 % for 2003/04 to 2010/11, 10 % / 11.9 % in
// 2001/02, 12 % (2 %) / 13.8 % from 2011/12; advisory rate 14p a mile for a 1401-2000 cc petrol car;
// statutory mileage allowance for that car 45p to 4000 miles then 25p in 2001/02, 40p to 10000 miles then
// 25p from 2002/03. Mileage rates are single precision, so figures built on them are compared to the half
// penny.

#include "tests/calc/EngineFixture.h"

#include "runtime/num/Format.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdint>

namespace {

using enginetest::EngineFixture;

// Figures worked from single-precision rates agree to well within a penny.
constexpr double kPenny = 0.005;

const QString kStale = QStringLiteral("stale");

class EmployeeFiguresTest : public EngineFixture {
protected:
    // A 1600 cc petrol car doing 40 mpg, employee at 22 % tax, no mileage and no amounts entered.
    void SetUp() override {
        EngineFixture::SetUp();
        Car().setFuel(QStringLiteral("Petrol"));
        Car().setCubicCapacity(1600);
        Car().setMPG(40);
        Rates().setPetrol(1.10f);
        Assumptions().setIncomeTax(22);
        Assumptions().setERCCBusinessActualCost(QStringLiteral("0"));
        Assumptions().setEROCBusinessActualCost(QStringLiteral("0"));
    }

    // The period runs `days` days from 6 April of startYear; its first tax year is selected.
    void SelectDays(int startYear, int days) {
        SetPeriod(QDate(startYear, 4, 6), QDate(startYear, 4, 6).addDays(days - 1));
        ASSERT_EQ(Car().FromTaxYear(), startYear);
    }

    QString BoxTitles() const {
        QStringList titles;
        for (const auto& call : boxes.Calls)
            titles << call.title;
        return titles.join(QStringLiteral(", "));
    }
};

std::string Q(const QString& s) {
    return s.toStdString();
}

// --- contributions and cash alternative ---------------------------------------------------------

TEST_F(EmployeeFiguresTest, CapitalContributionIsSpreadOverThePeriodByDays) {
    struct Row {
        QDate from, to;
        int16_t position;
        double contribution;
        double figure;
        const char* text;
    };
    // Three whole tax years: 1096 days less 29 February 2008.
    const QDate from(2005, 4, 6), to(2008, 4, 5);
    // Two whole years and 182 days of 2007/08.
    const QDate shortTo(2007, 10, 4);
    const Row rows[] = {
        {from, to, 1, 3000, 1000, "3000 x (365/1095) = 1,000.00"},
        {from, to, 3, 3000, 1000, "3000 x (365/1095) = 1,000.00"},
        {from, shortTo, 3, 3000, 3000.0 * 182 / 912, "3000 x (182/912) = 598.68"},
        {from, to, 1, 6000, 2000, "6000 x (365/1095) = 2,000.00"},
        {from, to, 1, 1234.5, 1234.5 / 3, "1234.5 x (365/1095) = 411.50"},
        {from, to, 1, 0, 0, ""},
        {from, to, 1, -500, 0, ""},
    };
    for (const Row& row : rows) {
        Assumptions().setEmpContCapitalcosts(row.contribution);
        Car().setCarAvailableFrom(row.from);
        Car().setCarAvailableTo(row.to);
        SelectPosition(row.position);
        Report().setCommCCEmployeeCapCosts(kStale);
        const double figure = Engine().TCEmpContCapitalCosts();
        const std::string inputs = "contribution " + std::to_string(row.contribution) + ", period to " +
                                   Q(row.to.toString(Qt::ISODate)) + ", position " +
                                   std::to_string(row.position);
        EXPECT_NEAR(figure, row.figure, 1e-9) << inputs;
        EXPECT_EQ(Q(Report().CommCCEmployeeCapCosts()), row.text) << inputs;
    }
    EXPECT_TRUE(boxes.Calls.empty());
}

TEST_F(EmployeeFiguresTest, SpreadContributionAddsUpOverThePeriod) {
    Assumptions().setEmpContCapitalcosts(3000);
    SetPeriod(QDate(2005, 4, 6), QDate(2008, 4, 5));
    double total = 0;
    for (int16_t n = 1; n <= 3; ++n) {
        SelectPosition(n);
        total += Engine().TCEmpContCapitalCosts();
    }
    EXPECT_NEAR(total, 3000, 1e-9);
}

// A period without days cannot be divided by: the box shows, the figure is 0 and the text is still written.
TEST_F(EmployeeFiguresTest, SpreadOverNoDaysShowsTheBoxAndStillWritesTheText) {
    Assumptions().setEmpContCapitalcosts(3000);
    SelectTaxYear(2005);
    Engine().setTotalNumberofDays(0);
    Report().setCommCCEmployeeCapCosts(kStale);
    EXPECT_EQ(Engine().TCEmpContCapitalCosts(), 0);
    EXPECT_EQ(Q(Report().CommCCEmployeeCapCosts()), "3000 x (365/0) = 0.00");
    EXPECT_EQ(Prompts(), QStringList{"Error occurred at property TCEmpContCapitalCosts- Division by zero"});
    EXPECT_EQ(BoxTitles(), QStringLiteral("11"));
    EXPECT_EQ(boxes.Calls.at(0).icon, rt::ui::Icon::Critical);
}

TEST_F(EmployeeFiguresTest, DeductibleContributionStopsAt5000) {
    const struct {
        double contribution, deductible;
    } rows[] = {{6000, 5000}, {5000.01, 5000}, {5000, 5000}, {4999.5, 4999.5}, {0, 0}, {-10, -10}};
    for (const auto& row : rows) {
        Assumptions().setEmpContCapitalcosts(row.contribution);
        EXPECT_EQ(Engine().DeductibleEmpContributions(), row.deductible)
            << "contribution " << row.contribution;
    }
}

// Annual amounts take d / 365 of the year; nothing is limited at 0.
TEST_F(EmployeeFiguresTest, AnnualAmountsTakeTheYearsShareOfDays) {
    struct Row {
        int days; // 0: the position past a one-year period
        double running, gross, salary;
        double runningShare, grossShare, salaryShare;
    };
    const Row rows[] = {
        {365, 1200, 10000, 1000, 1200, 10000, 1000},
        {182, 1200, 10000, 1000, 1200 * 182 / 365.0, 10000 * 182 / 365.0, 1000 * 182 / 365.0},
        {365, -1200, -10000, -1000, -1200, -10000, -1000},
        {0, 1200, 10000, 1000, 0, 0, 0},
    };
    for (const Row& row : rows) {
        Assumptions().setEmpContributionToCar(row.running);
        Assumptions().setEmpGrossAnnual(row.gross);
        Assumptions().setEmpContAsSalary(row.salary);
        if (row.days > 0)
            SelectDays(2005, row.days);
        else
            SelectPastThePeriod();
        const std::string inputs = std::to_string(row.days) + " days, running " +
                                   std::to_string(row.running) + ", gross " + std::to_string(row.gross) +
                                   ", salary " + std::to_string(row.salary);
        EXPECT_NEAR(Engine().AdjustedEmpAnnualCosts(), row.runningShare, 1e-9) << inputs;
        EXPECT_NEAR(Engine().TCGrossAnnual(), row.grossShare, 1e-9) << inputs;
        EXPECT_NEAR(Engine().TCUnusedSalary(), row.salaryShare, 1e-9) << inputs;
    }
}

// --- car benefit --------------------------------------------------------------------------------

// 2001/02 with 10000 business miles and a new car: 25 % of the list price.
TEST_F(EmployeeFiguresTest, CarBenefitIsTaxOnTheChargeLessTheContribution) {
    struct Row {
        int days;
        double listPrice, contribution;
        float incomeTax;
        double charge, benefit, chargeDays;
    };
    const Row rows[] = {
        {365, 20000, 1000, 40, 4000, 1600, 4000}, {73, 20000, 1000, 40, 4000, 320, 800},
        {365, 20000, 5000, 40, 0, 0, 0},          {365, 20000, 6000, 40, -1000, -400, -1000},
        {365, 20000, 1000, 0, 4000, 0, 4000},
    };
    Assumptions().setBusinessMiles(10000);
    for (const Row& row : rows) {
        SelectDays(2001, row.days);
        Engine().setListPriceTotal(row.listPrice);
        Assumptions().setEmpContributionToCar(row.contribution);
        Assumptions().setIncomeTax(row.incomeTax);
        const std::string inputs = std::to_string(row.days) + " days, list " + std::to_string(row.listPrice) +
                                   ", contribution " + std::to_string(row.contribution) + ", tax " +
                                   std::to_string(row.incomeTax);
        EXPECT_NEAR(Engine().CarBenefit(), row.benefit, 1e-9) << inputs;
        EXPECT_NEAR(Engine().CarBenefitCharge(), row.charge, 1e-9) << inputs;
        Engine().setCarBenefitCharge(-1);
        EXPECT_NEAR(Engine().CarBenefitChargeDays(), row.chargeDays, 1e-9) << inputs;
        EXPECT_NEAR(Engine().CarBenefitCharge(), row.charge, 1e-9) << inputs;
    }
    EXPECT_TRUE(boxes.Calls.empty());
}

// The stored charge is the one of the last read, whatever year is selected since.
TEST_F(EmployeeFiguresTest, CarBenefitChargeHoldsTheLastReadYear) {
    Assumptions().setBusinessMiles(10000);
    Assumptions().setEmpContributionToCar(1000);
    Assumptions().setIncomeTax(40);
    Engine().setListPriceTotal(20000);
    SetPeriod(QDate(2001, 4, 6), QDate(2003, 4, 5));
    Engine().CarBenefit();
    SelectPosition(2);
    Engine().setListPriceTotal(40000);
    EXPECT_EQ(Engine().CarBenefitCharge(), 4000);
    SelectPosition(1);
    EXPECT_EQ(Engine().CarBenefit(), 3600);
    EXPECT_EQ(Engine().CarBenefitCharge(), 9000);
}

// --- employee PAYE and National Insurance, company car ------------------------------------------

TEST_F(EmployeeFiguresTest, CompanyCarPAYEAndNationalInsurance) {
    struct Row {
        int year, days;
        float incomeTax;
        int32_t miles;
        float rate;
        bool dispensation;
        double salary;
        double paye;
        const char* payeText;
        double ni;
        const char* niText;
    };
    const Row rows[] = {
        {2005, 365, 22, 10000, 0.40f, false, 1000, 792,
         "(40.00p - 14.00p) x 10000 x 22% x (365/365)  + (1,000.00 x 22%) = 792.00", 396,
         "(((40.00p - 14.00p) x 10000) x 11%) x (365/365)  + (1,000.00 x 11%) = 396.00"},
        // No business miles: nothing, not even on the unused salary.
        {2005, 365, 22, 0, 0.40f, false, 1000, 0, "", 0, ""},
        {2005, 365, 22, 10000, 0, false, 1000, 220, "(1,000.00 x 22%) = 220.00", 110,
         "(1,000.00 x 11%) = 110.00"},
        // Paying the free rate adds nothing but still shows; paying below it lowers the totals.
        {2005, 365, 22, 10000, 0.14f, false, 1000, 220,
         "(14.00p - 14.00p) x 10000 x 22% x (365/365)  + (1,000.00 x 22%) = 220.00", 110,
         "(((14.00p - 14.00p) x 10000) x 11%) x (365/365)  + (1,000.00 x 11%) = 110.00"},
        {2005, 365, 22, 10000, 0.10f, false, 1000, 132,
         "(10.00p - 14.00p) x 10000 x 22% x (365/365)  + (1,000.00 x 22%) = 132.00", 66,
         "(((10.00p - 14.00p) x 10000) x 11%) x (365/365)  + (1,000.00 x 11%) = 66.00"},
        {2005, 365, 22, 10000, 0.10f, false, 0, 0, "", 0, ""},
        // A 2001/02 dispensation frees the whole rate paid.
        {2001, 365, 22, 10000, 0.40f, true, 1000, 220,
         "(40.00p - 40.00p) x 10000 x 22% x (365/365)  + (1,000.00 x 22%) = 220.00", 100,
         "(((40.00p - 40.00p) x 10000) x 10%) x (365/365)  + (1,000.00 x 10%) = 100.00"},
        {2011, 365, 40, 10000, 0.40f, false, 0, 1040,
         "(40.00p - 14.00p) x 10000 x 40% x (365/365)  = 1,040.00", 52,
         "(((40.00p - 14.00p) x 10000) x 2%) x (365/365)  = 52.00"},
        {2005, 182, 22, 10000, 0.40f, false, 1000, 0.22 * 1000 * 182 / 365 + 2600 * 0.22 * 182 / 365,
         "(40.00p - 14.00p) x 10000 x 22% x (182/365)  + (498.63 x 22%) = 394.92",
         0.11 * 1000 * 182 / 365 + 2600 * 0.11 * 182 / 365,
         "(((40.00p - 14.00p) x 10000) x 11%) x (182/365)  + (498.63 x 11%) = 197.46"},
    };
    for (const Row& row : rows) {
        SelectDays(row.year, row.days);
        Assumptions().setIncomeTax(row.incomeTax);
        Assumptions().setBusinessMiles(row.miles);
        Assumptions().setERCCBusinessMileageRate(row.rate);
        Assumptions().setERCCDispensation(row.dispensation);
        Assumptions().setEmpContAsSalary(row.salary);
        Engine().setCCEmployeeNI(-1);
        Report().setCommCCEmployeePAYE(kStale);
        Report().setCommCCEmployeeNI(kStale);
        const std::string inputs = std::to_string(row.year) + ", " + std::to_string(row.days) +
                                   " days, tax " + std::to_string(row.incomeTax) + ", " +
                                   std::to_string(row.miles) + " miles at " + std::to_string(row.rate) +
                                   ", dispensation " + std::to_string(row.dispensation) + ", salary " +
                                   std::to_string(row.salary);
        EXPECT_NEAR(Engine().CCEmployeePAYE(), row.paye, kPenny) << inputs;
        EXPECT_EQ(Q(Report().CommCCEmployeePAYE()), row.payeText) << inputs;
        EXPECT_NEAR(Engine().CCEmployeeNI(), row.ni, kPenny) << inputs;
        EXPECT_EQ(Q(Report().CommCCEmployeeNI()), row.niText) << inputs;
    }
    EXPECT_TRUE(boxes.Calls.empty()) << Q(Prompts().join(" | "));
}

// --- employee PAYE and National Insurance, cash option ------------------------------------------

TEST_F(EmployeeFiguresTest, CashOptionPAYEAndNationalInsurance) {
    struct Row {
        int year;
        bool statutory;
        int32_t miles;
        float ownCarRate;
        double gross;
        double paye;
        const char* payeText;
        double ni;
        const char* niText;
    };
    const Row rows[] = {
        // Reimbursed 5000 against an allowance of 4000.
        {2005, false, 10000, 0.50f, 10000, 2420,
         "Tax on high Business mileage rate >> ((0.00 + 10000.00) x 22%) + 1000.00 x 22% = 2,420.00", 1210,
         "((0.00 + 10000) x 11%) + 1,000.00 x 11% = 1,210.00"},
        // Statutory rates applied, or nothing reimbursed: the plain figures.
        {2005, true, 10000, 0.50f, 10000, 2200, "(00.00 + 10000.00) x 22% = 2,200.00", 1100,
         "(00.00 + 10,000.00) x 11% = 1,100.00"},
        {2005, false, 10000, 0, 10000, 2200, "(00.00 + 10000.00) x 22% = 2,200.00", 1100,
         "(00.00 + 10,000.00) x 11% = 1,100.00"},
        // Reimbursed exactly the allowance: plain figures, no texts.
        {2005, false, 10000, 0.40f, 10000, 2200, "", 1100, ""},
        // Reimbursed 3000 against 4000: relief on the difference.
        {2005, false, 10000, 0.30f, 10000, 1980,
         "Reimburse PAYE on low Business mileage rate >>  1000.00 x 22%  - (0.00 + 10000.00) x 22% = "
         "-1,980.00",
         1100, "(00.00 + 10,000.00) x 11% = 1,100.00"},
        // Relief above the tax on the cash: a negative figure and a leading "-" on the mileage amount.
        {2005, false, 10000, 0.30f, 500, -110,
         "Reimburse PAYE on low Business mileage rate >>  -1000.00 x 22%  - (0.00 + 500.00) x 22% = -110.00",
         55, "(00.00 + 500.00) x 11% = 55.00"},
        // 4560 for 12000 miles: above the allowance of 4500 but below 40p a mile, so NI falls.
        {2005, false, 12000, 0.38f, 10000, 2200 + 0.22 * 60,
         "Tax on high Business mileage rate >> ((0.00 + 10000.00) x 22%) + 60.00 x 22% = 2,213.20",
         1100 - 0.11 * 240, "((0.00 + 10000) x 11%) + -240.00 x 11% = 1,073.60"},
        // 2001/02: NI on what is paid above the year's allowance of 3300.
        {2001, false, 10000, 0.40f, 10000, 2200 + 0.22 * 700,
         "Tax on high Business mileage rate >> ((0.00 + 10000.00) x 22%) + 700.00 x 22% = 2,354.00", 1070,
         "((0.00 + 10000) x 10%) + 700.00 x 10% = 1,070.00"},
    };
    for (const Row& row : rows) {
        SelectDays(row.year, 365);
        Assumptions().setStatutoryRateApplied(row.statutory);
        Assumptions().setBusinessMiles(row.miles);
        Assumptions().setEROCBusinessMileageRate(row.ownCarRate);
        Assumptions().setEmpGrossAnnual(row.gross);
        Engine().setCOEmployeeNI(-1);
        Report().setCommCOEmployeePAYE(kStale);
        Report().setCommCOEmployeeNI(kStale);
        const std::string inputs = std::to_string(row.year) + ", statutory " + std::to_string(row.statutory) +
                                   ", " + std::to_string(row.miles) + " miles at " +
                                   std::to_string(row.ownCarRate) + ", gross " + std::to_string(row.gross);
        EXPECT_NEAR(Engine().COEmployeePAYE(), row.paye, kPenny) << inputs;
        EXPECT_EQ(Q(Report().CommCOEmployeePAYE()), row.payeText) << inputs;
        EXPECT_NEAR(Engine().COEmployeeNI(), row.ni, kPenny) << inputs;
        EXPECT_EQ(Q(Report().CommCOEmployeeNI()), row.niText) << inputs;
    }
    EXPECT_TRUE(boxes.Calls.empty()) << Q(Prompts().join(" | "));
}

// Private fuel the employer pays for the own car is taxed with the cash and summarised on its own.
TEST_F(EmployeeFiguresTest, EmployerPaidPrivateFuelOfTheOwnCar) {
    SelectTaxYear(2005);
    Assumptions().setStatutoryRateApplied(true);
    Assumptions().setEmpGrossAnnual(10000);
    Assumptions().setPrivateMiles(5000);

    Assumptions().setEROCPrivateActualCost(true);
    const double paye = Engine().COEmployeePAYE();
    const double q = Engine().PrivateMileageCost();
    ASSERT_GT(q, 600);
    EXPECT_NEAR(paye, 0.22 * (10000 + q), 1e-9);
    EXPECT_NEAR(Engine().COEmployeeNI(), 0.11 * (10000 + q), 1e-9);
    EXPECT_NEAR(Engine().FSummaryCOPAYE(), 0.22 * q, 1e-9);
    EXPECT_NEAR(Engine().FSummaryCONI(), 0.11 * q, 1e-9);
    EXPECT_EQ(Report().CommCOEmployeePAYE(),
              "(" + rt::Format(q, "##,#00.00") + " + 10000.00) x 22% = " + rt::Format(paye, "##,#0.00"));

    Assumptions().setEROCPrivateActualCost(false);
    EXPECT_NEAR(Engine().COEmployeePAYE(), 2200, 1e-9);
    EXPECT_EQ(Engine().FSummaryCOPAYE(), 0);
    EXPECT_EQ(Engine().FSummaryCONI(), 0);
}

// --- employer Class 1 National Insurance --------------------------------------------------------

TEST_F(EmployeeFiguresTest, CompanyCarEmployerNI) {
    struct Row {
        int year;
        int32_t miles;
        float rate;
        double salary;
        double ni;
        const char* text;
    };
    const Row rows[] = {
        {2005, 10000, 0.40f, 0, 332.80, "(((40.00p - 14.00p) x 10000) x 12.8%) x (365/365)  = 332.80"},
        {2005, 0, 0.40f, 1000, 0, " = 0"},
        {2011, 10000, 0, 1000, 138, "(1,000.00 x 13.8%) = 138.00"},
        {2005, 10000, 0.40f, 1000, 460.80,
         "(((40.00p - 14.00p) x 10000) x 12.8%) x (365/365)  + (1,000.00 x 12.8%) = 460.80"},
        // Paying below the free rate: the working stays, the figure is 0.
        {2005, 10000, 0.10f, 0, 0, "(((10.00p - 14.00p) x 10000) x 12.8%) x (365/365)  = 0"},
    };
    for (const Row& row : rows) {
        SelectDays(row.year, 365);
        Assumptions().setBusinessMiles(row.miles);
        Assumptions().setERCCBusinessMileageRate(row.rate);
        Assumptions().setEmpContAsSalary(row.salary);
        Report().setCommCCEmployerNI(kStale);
        const std::string inputs = std::to_string(row.year) + ", " + std::to_string(row.miles) +
                                   " miles at " + std::to_string(row.rate) + ", salary " +
                                   std::to_string(row.salary);
        EXPECT_NEAR(Engine().CCEmployerNI(), row.ni, kPenny) << inputs;
        EXPECT_EQ(Q(Report().CommCCEmployerNI()), row.text) << inputs;
    }
    EXPECT_TRUE(boxes.Calls.empty()) << Q(Prompts().join(" | "));
}

TEST_F(EmployeeFiguresTest, CashOptionEmployerNI) {
    struct Row {
        int year, days;
        bool statutory;
        float ownCarRate;
        double ni;
        const char* text;
    };
    const Row rows[] = {
        {2005, 365, false, 0.45f, 1344, "(0.00 + 10000.00 x 12.8%) + 500.00 x 12.8% = 1,344.00"},
        {2005, 365, true, 0.45f, 1280, "0.00 + 10000.00 x 12.8% = 1,280.00"},
        // Nothing paid for business miles, or no more than 40p a mile: no addition.
        {2005, 365, false, 0, 1280, "0.00 + 10000.00 x 12.8% = 1,280.00"},
        {2005, 365, false, 0.40f, 1280, "0.00 + 10000.00 x 12.8% = 1,280.00"},
        {2005, 365, false, 0.30f, 1280, "0.00 + 10000.00 x 12.8% = 1,280.00"},
        // 2001/02, 182 days: the part year's allowance (1800 + 246.58) against the whole year's 4500.
        {2001, 182, false, 0.45f, 0.119 * (10000 * 182 / 365.0) + 0.119 * (4500 - 2046.5754),
         "(0.00 + 4986.30 x 11.9%) + 2,453.42 x 11.9% = 885.33"},
    };
    Assumptions().setBusinessMiles(10000);
    Assumptions().setEmpGrossAnnual(10000);
    for (const Row& row : rows) {
        SelectDays(row.year, row.days);
        Assumptions().setStatutoryRateApplied(row.statutory);
        Assumptions().setEROCBusinessMileageRate(row.ownCarRate);
        Report().setCommCOEmployerNI(kStale);
        const std::string inputs = std::to_string(row.year) + ", " + std::to_string(row.days) +
                                   " days, statutory " + std::to_string(row.statutory) + ", own car at " +
                                   std::to_string(row.ownCarRate);
        EXPECT_NEAR(Engine().COEmployerNI(), row.ni, 1e-3) << inputs;
        EXPECT_EQ(Q(Report().CommCOEmployerNI()), row.text) << inputs;
    }
    EXPECT_TRUE(boxes.Calls.empty()) << Q(Prompts().join(" | "));
}

// An amount beyond single precision overflows: the box on every read, the figure 0, the text as it was.
TEST_F(EmployeeFiguresTest, CashOptionEmployerNIBeyondSinglePrecisionOverflows) {
    SelectTaxYear(2005);
    Assumptions().setEmpGrossAnnual(1e40);
    Report().setCommCOEmployerNI(kStale);
    EXPECT_EQ(Engine().COEmployerNI(), 0);
    EXPECT_EQ(Engine().COEmployerNI(), 0);
    EXPECT_EQ(Report().CommCOEmployerNI(), kStale);
    EXPECT_EQ(Prompts(), QStringList(2, QStringLiteral("Error occurred at property COEmployerNI- Overflow")));
    EXPECT_EQ(BoxTitles(), QStringLiteral("6, 6"));
}

} // namespace

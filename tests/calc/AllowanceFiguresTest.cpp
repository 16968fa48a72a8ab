// Capital allowances on the company car: writing-down allowance by year and CO2, the first-year
// allowance, the 3000 limit before April 2009, and the balancing allowance or charge of the last year.

#include "tests/calc/DepreciationFixture.h"

#include "runtime/num/Format.h"

#include <QDate>
#include <QString>

#include <string>

namespace enginetest {
namespace {

class AllowanceFiguresTest : public DepreciationFixture {
protected:
    // A company car registered and bought on `bought`, available over [from, to], CO2 figures as given.
    void CompanyCar(double price, const QDate& bought, const QDate& from, const QDate& to, int co2 = 150,
                    int co2Actual = 150) {
        NewCar(price, from, to, 25);
        Car().setRegDate(bought);
        Car().setDatePurchased(bought);
        Car().setCO2Emission(co2);
        Car().setCO2EmissionActual(co2Actual);
    }

    void AllowanceOfYear(int16_t n) {
        Car().setTaxYearSelector(n);
        Engine().FindWDA(Car().AccessoryAfterPP() + Car().AccAfterPPVAT(),
                         Assumptions().EmpContCapitalcosts());
    }

    struct YearAllowance {
        double wda;
        double pool; // carried forward
        const char* sign;
        const char* working;
    };

    void ExpectYear(int16_t n, const YearAllowance& want, const std::string& row) {
        EXPECT_EQ(Engine().WDA(n), want.wda) << row;
        EXPECT_EQ(Engine().WDAResidual(n), want.pool) << row;
        EXPECT_EQ(Engine().NegOperator(), want.sign) << row;
        EXPECT_EQ(Report().CommCCEmployerWDA(), want.working) << row;
        EXPECT_DOUBLE_EQ(Engine().WDATax(n), want.wda * 0.3) << row;
    }
};

// 20000 bought in 2005 and held four years: 25 % a year limited to 3000, 20 % in 2008/09, then in the last
// year the pool of 11000 against a residual value of 0 gives a balancing allowance of 11000.
TEST_F(AllowanceFiguresTest, PassOverThePeriod) {
    const YearAllowance years[] = {
        {3000, 17000, "-", "20000 x 25% = 3,000.00 (5000.00) x 30% = 900.00"},
        {3000, 14000, "-", "17000 x 25% = 3,000.00 (4250.00) x 30% = 900.00"},
        {3000, 11000, "-", "14000 x 25% = 3,000.00 (3500.00) x 30% = 900.00"},
        {11000, 8800, "-", "11000.00 - 0.00 = 11000.00 x 30% = 3300.00"},
    };
    CompanyCar(20000, QDate(2005, 4, 1), QDate(2005, 4, 6), QDate(2009, 4, 5));
    Engine().ResidualDate();
    for (int16_t n = 1; n <= 4; ++n) {
        AllowanceOfYear(n);
        ExpectYear(n, years[n - 1], "year " + std::to_string(n));
    }
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join("\n").toStdString();
}

// HMRC main and special rates: 25 % to 2007/08, 20 % from 2008/09, 18 % from 2012/13; 10 % (to 2011/12)
// and 8 % (from 2012/13) above 160 g/km, above 130 g/km from 2013/14 on the figure as entered. 100 % for
// cars registered from 17 April 2002 up to 120 g/km, from April 2008 up to 110 g/km, from 2013/14 below
// 96 g/km. Bought on 1 April 2009, so no limit.
TEST_F(AllowanceFiguresTest, FirstYearRateByTaxYearAndCo2) {
    struct Case {
        QDate registered;
        int year;
        int co2;
        int co2Actual;
        double rate;
    };
    const Case cases[] = {
        {QDate(2001, 1, 1), 2007, 200, 200, 25},  {QDate(2001, 1, 1), 2008, 200, 200, 20},
        {QDate(2001, 1, 1), 2009, 160, 200, 20},  {QDate(2001, 1, 1), 2009, 161, 100, 10},
        {QDate(2001, 1, 1), 2011, 161, 100, 10},  {QDate(2001, 1, 1), 2012, 160, 200, 18},
        {QDate(2001, 1, 1), 2012, 161, 100, 8},   {QDate(2001, 1, 1), 2013, 200, 130, 18},
        {QDate(2001, 1, 1), 2013, 100, 131, 8},   {QDate(2009, 1, 1), 2013, 200, 95, 100},
        {QDate(2009, 1, 1), 2013, 90, 96, 18},    {QDate(2009, 1, 1), 2013, 90, 131, 8},
        {QDate(2009, 1, 1), 2013, 90, 0, 18},     {QDate(2009, 1, 1), 2011, 110, 200, 100},
        {QDate(2009, 1, 1), 2011, 111, 100, 20},  {QDate(2009, 1, 1), 2011, 0, 0, 20},
        {QDate(2003, 1, 1), 2005, 120, 200, 100}, {QDate(2003, 1, 1), 2005, 121, 100, 25},
        {QDate(2002, 4, 16), 2005, 100, 100, 25}, {QDate(2002, 4, 17), 2005, 100, 100, 100},
        {QDate(2003, 1, 1), 2012, 100, 100, 100},
    };
    for (const Case& c : cases) {
        CompanyCar(10000, QDate(2009, 4, 1), QDate(c.year, 4, 6), QDate(c.year + 2, 4, 5), c.co2,
                   c.co2Actual);
        Car().setRegDate(c.registered);
        Engine().ResidualDate();
        AllowanceOfYear(1);
        const std::string row = "registered " + c.registered.toString().toStdString() + ", " +
                                std::to_string(c.year) + ", CO2 " + std::to_string(c.co2) + " / " +
                                std::to_string(c.co2Actual);
        EXPECT_DOUBLE_EQ(Engine().WDA(1), c.rate * 100) << row;
        EXPECT_EQ(Report().CommCCEmployerWDA(), QString("10000 x %1% = %2 x 30% = %3")
                                                    .arg(c.rate)
                                                    .arg(rt::Format(c.rate * 100, "##,#0.00"))
                                                    .arg(rt::Format(c.rate * 30, "#0.00")))
            << row;
    }
}

TEST_F(AllowanceFiguresTest, LimitForCarsBoughtBeforeApril2009) {
    struct Case {
        const char* what;
        double price;
        QDate purchased;
        int co2;
        double wda;
        const char* working;
    };
    const Case cases[] = {
        {"bought 31 March 2009", 20000, QDate(2009, 3, 31), 150, 3000,
         "20000 x 20% = 3,000.00 (4000.00) x 30% = 900.00"},
        {"bought 1 April 2009", 20000, QDate(2009, 4, 1), 150, 4000,
         "20000 x 20% = 4,000.00 x 30% = 1200.00"},
        {"never given a purchase date", 20000, QDate(1899, 12, 30), 150, 3000,
         "20000 x 20% = 3,000.00 (4000.00) x 30% = 900.00"},
        {"first-year allowance limited to the pool in whole pounds", 15000.50, QDate(2005, 1, 1), 100, 15000,
         "15000.5 x 100% = 15,000.00 (15000.50) x 30% = 4500.00"},
    };
    for (const Case& c : cases) {
        CompanyCar(c.price, QDate(2005, 1, 1), QDate(2009, 4, 6), QDate(2011, 4, 5), c.co2, c.co2);
        Car().setDatePurchased(c.purchased);
        if (c.co2 == 100) // the low-emission case is a car of 2005
            SetPeriod(QDate(2005, 4, 6), QDate(2007, 4, 5));
        Engine().ResidualDate();
        AllowanceOfYear(1);
        EXPECT_EQ(Engine().WDA(1), c.wda) << c.what;
        EXPECT_EQ(Engine().WDAResidual(1), c.price - c.wda) << c.what;
        EXPECT_EQ(Report().CommCCEmployerWDA(), c.working) << c.what;
    }
}

// The last year sets the pool brought forward against the residual value: above it an allowance, below it
// a charge ("+"); exactly equal, no tax value, so the year's writing-down working stays. The pool carried
// on is the one after the year's writing-down allowance.
TEST_F(AllowanceFiguresTest, LastYearBalancesThePoolAgainstTheResidualValue) {
    struct Case {
        double poolBefore;
        YearAllowance last;
    };
    const Case cases[] = {
        {5120, {880, 3840, "+", "5120.00 - 6000.00 = 880.00 x 30% = 264.00"}},
        {9000, {3000, 6750, "-", "9000.00 - 6000.00 = 3000.00 x 30% = 900.00"}},
        {6000, {0, 4500, "-", "6000 x 25% = 1,500.00 x 30% = 450.00"}},
    };
    for (const Case& c : cases) {
        // Under the residual policy the last year's residual value is the expected one.
        CompanyCar(20000, QDate(2005, 4, 1), QDate(2005, 4, 6), QDate(2007, 4, 5));
        Car().setResidualPolicy(true);
        Car().setExpectedResidualValue(6000);
        Engine().ResidualDate();
        Engine().setWDAResidual(1, c.poolBefore); // what the first year left
        AllowanceOfYear(2);
        EXPECT_EQ(Engine().ResidualValue(2), 6000) << "pool " << c.poolBefore;
        ExpectYear(2, c.last, "pool " + std::to_string(c.poolBefore));
    }
}

TEST_F(AllowanceFiguresTest, ContractHireGivesNoAllowances) {
    CompanyCar(20000, QDate(2005, 4, 1), QDate(2005, 4, 6), QDate(2007, 4, 5));
    Engine().ResidualDate();
    Assumptions().setCHSelected(true);
    for (int16_t n = 1; n <= gMaxTaxYearID; ++n)
        Engine().setWDA(n, 5);
    Engine().setWDAResidual(1, 6);
    Engine().setNegOperator("+");
    Report().setCommCCEmployerWDA("old");
    Report().setCommCOEmployeeDepre("old");

    AllowanceOfYear(1);

    for (int16_t n = 1; n <= gMaxTaxYearID; ++n)
        EXPECT_EQ(Engine().WDA(n), 0) << "year " << n;
    EXPECT_EQ(Engine().WDAResidual(1), 6);
    EXPECT_EQ(Engine().NegOperator(), "+");
    EXPECT_EQ(Report().CommCCEmployerWDA(), "");
    EXPECT_EQ(Report().CommCOEmployeeDepre(), "20000.00 - 15000.00 = 5000.00") << "depreciation still runs";
}

TEST_F(AllowanceFiguresTest, YearPastThePeriodChangesNothing) {
    CompanyCar(20000, QDate(2005, 4, 1), QDate(2005, 4, 6), QDate(2007, 4, 5));
    Engine().ResidualDate();
    Engine().setWDA(3, 7);
    Report().setCommCCEmployerWDA("kept");
    AllowanceOfYear(3);
    EXPECT_EQ(Engine().WDA(3), 7);
    EXPECT_EQ(Engine().NegOperator(), "-");
    EXPECT_EQ(Report().CommCCEmployerWDA(), "kept");
}

TEST_F(AllowanceFiguresTest, ContributionsAboveThePool) {
    // A new car: the pool itself goes below 0, so do its allowances, and no working is written.
    CompanyCar(20000, QDate(2009, 4, 1), QDate(2009, 4, 6), QDate(2011, 4, 5));
    Assumptions().setEmpContCapitalcosts(25000);
    Engine().ResidualDate();
    AllowanceOfYear(1);
    EXPECT_EQ(Engine().WDA(1), -1000);
    EXPECT_LT(Engine().WDATax(1), 0);
    EXPECT_EQ(Report().CommCCEmployerWDA(), "");

    // A pre-existing car: the pool stays 0 and the last year carries the shortfall.
    CompanyCar(20000, QDate(2009, 4, 1), QDate(2009, 4, 6), QDate(2011, 4, 5));
    Car().setExistingCar(true);
    Car().setNetBookValueDate(QDate(2009, 4, 1));
    Car().setAutoCalcExistingCarWDV(false);
    Car().setTaxWrittenDownValue(4000);
    Assumptions().setEmpContCapitalcosts(5000);
    Engine().ResidualDate();
    AllowanceOfYear(1);
    EXPECT_EQ(Engine().WDA(1), 0);
    AllowanceOfYear(2);
    EXPECT_EQ(Engine().WDA(2), -1000);
    EXPECT_EQ(Report().CommCCEmployerWDA(), "");
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join("\n").toStdString();
}

TEST_F(AllowanceFiguresTest, CorporationTaxRateInTheWorking) {
    struct Case {
        float corpTax;
        const char* working;
    };
    const Case cases[] = {
        {19.9f, "20000 x 20% = 4,000.00 x 19.8999996185303% = 796.00"},
        {0, ""},
    };
    for (const Case& c : cases) {
        CompanyCar(20000, QDate(2009, 4, 1), QDate(2009, 4, 6), QDate(2011, 4, 5));
        Customer().setEmCorpTax(c.corpTax);
        Engine().ResidualDate();
        Report().setCommCCEmployerWDA("old");
        AllowanceOfYear(1);
        EXPECT_EQ(Engine().WDA(1), 4000) << "corporation tax " << c.corpTax;
        EXPECT_EQ(Report().CommCCEmployerWDA(), c.working) << "corporation tax " << c.corpTax;
    }
}

TEST_F(AllowanceFiguresTest, FailureShowsTheBoxAndKeepsWhatWasStored) {
    // A pre-existing car without the date it was bought: its tax year cannot be told.
    CompanyCar(20000, QDate(2005, 4, 1), QDate(2005, 4, 6), QDate(2007, 4, 5));
    Car().setExistingCar(true);
    Car().setNetBookValueDate(QDate());
    Engine().setWDA(1, 7);
    AllowanceOfYear(1);
    EXPECT_EQ(Prompts(), QStringList{"Error occurred at property FindWDA- Type mismatch"});
    EXPECT_EQ(boxes.Calls[0].title, "13");
    EXPECT_EQ(boxes.Calls[0].icon, rt::ui::Icon::Critical);
    EXPECT_EQ(Engine().WDA(1), 7);
    EXPECT_NE(Engine().FinalYearValue(), 0) << "the depreciation before the failure stays";
}

} // namespace
} // namespace enginetest

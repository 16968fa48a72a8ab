// Values at the start of the period of a car the employer already owned: net book values on both bases,
// the employee's written-off part, the tax written-down value, and the days held before the period.

#include "tests/calc/DepreciationFixture.h"

#include <QDate>

namespace enginetest {
namespace {

class PreExistingValuesTest : public DepreciationFixture {
protected:
    // A car the employer bought daysBefore days before a period starting 6 April 2005.
    void HeldBefore(double price, int daysBefore, float rate, bool reducingBalance) {
        const QDate from(2005, 4, 6);
        NewCar(price, from, QDate(2008, 4, 5), rate, reducingBalance);
        Car().setExistingCar(true);
        Car().setNetBookValueDate(from.addDays(-daysBefore));
    }
};

// Straight line: T - T x rate x N / 365; reducing balance: the rate on what is left for each whole year,
// then the part year; both to pence and never below 0.
TEST_F(PreExistingValuesTest, ValueWrittenDownOverTheDaysBeforeThePeriod) {
    struct Case {
        double price;
        int daysBefore;
        float rate;
        bool reducing;
        double value;
    };
    const Case cases[] = {
        {20000.004, 0, 25, false, 20000.00}, {20000.004, 0, 25, true, 20000.00},
        {20000, 730, 25, false, 10000.00},   {20000, 730, 25, true, 11250.00},
        {20000, 400, 25, true, 14640.41},    {20000, 730, 60, false, 0},
        {20000, 800, 60, true, 2831.78},
    };
    for (const Case& c : cases) {
        HeldBefore(c.price, c.daysBefore, c.rate, c.reducing);
        Engine().setPreExistingDays(-1);
        const auto row = [&] {
            return "price " + std::to_string(c.price) + ", " + std::to_string(c.daysBefore) +
                   " days before, " + std::to_string(c.rate) +
                   (c.reducing ? " % reducing balance" : " % straight line");
        };
        EXPECT_DOUBLE_EQ(Engine().ExistingNBV(false), c.value) << row();
        EXPECT_EQ(Engine().PreExistingDays(), c.daysBefore) << row();
        EXPECT_DOUBLE_EQ(Engine().ExistingNBV(true), c.value) << row();
        EXPECT_DOUBLE_EQ(Engine().FindExistingVehicle(), c.value) << row();
    }
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join("\n").toStdString();
}

TEST_F(PreExistingValuesTest, CarBoughtByTheEndOfFebruary2000CountsADayLess) {
    struct Case {
        QDate bought;
        int daysHeld;
        double value; // 36500 at 10 % a year: 10 a day counted
    };
    const Case cases[] = {
        {QDate(2000, 2, 28), 403, 32480.00},
        {QDate(2000, 2, 29), 402, 32480.00},
        {QDate(2000, 3, 1), 401, 32490.00},
    };
    for (const Case& c : cases) {
        NewCar(36500, QDate(2001, 4, 6), QDate(2003, 4, 5), 10);
        Car().setExistingCar(true);
        Car().setNetBookValueDate(c.bought);
        EXPECT_DOUBLE_EQ(Engine().ExistingNBV(false), c.value) << c.bought.toString().toStdString();
        EXPECT_EQ(Engine().PreExistingDays(), c.daysHeld) << c.bought.toString().toStdString();
    }
}

TEST_F(PreExistingValuesTest, EmployeeBasisLeavesOutTheReclaimedVat) {
    HeldBefore(20000, 0, 25, false);
    Car().setAccessoryAfterPP(1000);
    Car().setAccAfterPPVAT(-200);
    EXPECT_DOUBLE_EQ(Engine().ExistingNBV(false), 20800);
    EXPECT_DOUBLE_EQ(Engine().ExistingNBV(true), 21000);
    EXPECT_DOUBLE_EQ(Engine().FindExistingVehicle(), 21000);
}

TEST_F(PreExistingValuesTest, WithoutAnEmployerRateTheSystemRateApplies) {
    HeldBefore(20000, 730, 0, false);
    Rates().setUADepreciation(25);
    Rates().setUAReducingBalance(true);
    EXPECT_DOUBLE_EQ(Engine().ExistingNBV(false), 11250);
}

// T 20000, expected residual value 8000, a quarter of the car's time with the employer before the period:
// 3000 of the 12000 to write off is gone, 17000 is left.
TEST_F(PreExistingValuesTest, ResidualPolicySplitsTheAmountToWriteOff) {
    for (const bool existing : {true, false}) {
        const QDate from(2005, 4, 6);
        NewCar(20000, from, from.addDays(1095), 25);
        Car().setExistingCar(existing);
        Car().setNetBookValueDate(from.addDays(-365));
        Car().setResidualPolicy(true);
        Car().setExpectedResidualValue(8000);
        Engine().setPreExistingDays(99);

        EXPECT_DOUBLE_EQ(Engine().ExistingNBV(false), 17000) << "pre-existing " << existing;
        EXPECT_EQ(Engine().PreExistingDays(), 99) << "pre-existing " << existing;
        EXPECT_DOUBLE_EQ(Engine().FindExistingVehicle(), existing ? 3000 : 0) << "pre-existing " << existing;
        EXPECT_DOUBLE_EQ(Engine().ValueForDepreciation(), existing ? 17000 : 0)
            << "pre-existing " << existing;
    }
}

TEST_F(PreExistingValuesTest, CarNotOwnedBeforeHasNoValuesButItsDaysAreCounted) {
    HeldBefore(20000, 730, 25, false);
    Car().setExistingCar(false);
    EXPECT_EQ(Engine().ExistingNBV(false), 0);
    EXPECT_EQ(Engine().PreExistingDays(), 730);
    EXPECT_EQ(Engine().FindExistingVehicle(), 0);
    EXPECT_EQ(Engine().FindExistingwdv(), 0);
    EXPECT_EQ(Engine().ValueForDepreciation(), 0);
}

TEST_F(PreExistingValuesTest, EnteredValuesStandWhenNotComputed) {
    HeldBefore(20000, 730, 25, false);
    Car().setAutoCalcExistingCar(false);
    Car().setAutoCalcExistingCarWDV(false);
    Car().setNetBookValue(12345);
    Car().setEmpNetbookvalue(11111);
    Car().setTaxWrittenDownValue(9876);
    EXPECT_EQ(Engine().ExistingNBV(false), 12345);
    EXPECT_EQ(Engine().ExistingNBV(true), 12345);
    EXPECT_EQ(Engine().FindExistingVehicle(), 11111);
    EXPECT_EQ(Engine().FindExistingwdv(), 9876);
    EXPECT_EQ(Engine().ValueForDepreciation(), 20000);
}

// The allowances of each tax year from the purchase's up to the one before the period's, by the rules the
// period's own allowances follow for the original purchase date, the CO2 figure and the registration: main
// rate 25 % to 2007/08, 20 % from 2008/09, 18 % from 2012/13 (CAA 2001 s.56), at most 3000 a year for a
// car bought before April 2009 (s.75 as then in force) to 2013/14; special rate 10 %, 8 % from 2012/13 above
// the main pool's CO2 limit of the purchase date (160 g/km from April 2009, 130 from April 2013: ss.104AA,
// 104D); 100 % in the year of purchase for a first-year allowance car (110 g/km from April 2008: s.45D).
TEST_F(PreExistingValuesTest, TaxWrittenDownValueByYearsBeforeThePeriod) {
    struct Case {
        const char* working;
        double price;
        QDate bought; // the original purchase date
        int co2;
        QDate from;
        double value;
    };
    const QDate y2002(2002, 5, 1);
    const Case cases[] = {
        {"bought in the period's own tax year", 20000, y2002, 150, QDate(2002, 6, 1), 20000},
        {"2002/03: 25 % of 20000 limited to 3000", 20000, y2002, 150, QDate(2003, 4, 6), 17000},
        {"then 3000 again", 20000, y2002, 150, QDate(2004, 4, 6), 14000},
        {"and again", 20000, y2002, 150, QDate(2005, 4, 6), 11000},
        {"2007/08 25 %, 2008/09 20 %: 10000 less 2500 less 1500", 10000, QDate(2007, 5, 1), 150,
         QDate(2009, 4, 6), 6000},
        {"bought May 2009: 20 % with no limit, 20000 x 0.8", 20000, QDate(2009, 5, 1), 150, QDate(2010, 4, 6),
         16000},
        {"20000 x 0.8 x 0.8", 20000, QDate(2009, 5, 1), 150, QDate(2011, 4, 6), 12800},
        {"20000 x 0.8^3", 20000, QDate(2009, 5, 1), 150, QDate(2012, 4, 6), 10240},
        {"128 g/km bought September 2012, main pool: 16000 x 0.82^3 = 8821.888", 16000, QDate(2012, 9, 1),
         128, QDate(2015, 4, 6), 8821.89},
        {"2011/12 20 %, 2012/13 18 %: 20000 x 0.8 x 0.82", 20000, QDate(2011, 5, 1), 150, QDate(2013, 4, 6),
         13120},
        {"161 g/km bought May 2010, special rate: 20000 x 0.9 x 0.9 x 0.92", 20000, QDate(2010, 5, 1), 161,
         QDate(2013, 4, 6), 14904},
        {"150 g/km bought May 2013, special rate: 20000 x 0.92^2", 20000, QDate(2013, 5, 1), 150,
         QDate(2015, 4, 6), 16928},
        {"100 g/km bought May 2010, first-year allowance", 20000, QDate(2010, 5, 1), 100, QDate(2012, 4, 6),
         0},
        // Above 12000 bought before April 2009: the limit holds to 2013/14, then the main pool's 18 % (FA
        // 2009 Sch 11 para 31; HMRC CA23530).
        {"60000 bought April 2007: seven years at 3000", 60000, QDate(2007, 4, 6), 200, QDate(2014, 4, 6),
         39000},
        {"then 18 % of 39000 in 2014/15", 60000, QDate(2007, 4, 6), 200, QDate(2015, 4, 6), 31980},
        {"and 18 % of 31980 in 2015/16", 60000, QDate(2007, 4, 6), 200, QDate(2016, 4, 6), 26223.60},
    };
    for (const Case& c : cases) {
        NewCar(c.price, c.from, c.from.addYears(2), 25);
        Car().setExistingCar(true);
        Car().setNetBookValueDate(c.bought);
        // The stored purchase date is another: the original purchase date decides.
        Car().setDatePurchased(QDate(2012, 9, 1));
        Car().setRegDate(c.bought);
        Car().setCO2Emission(c.co2);
        Car().setCO2EmissionActual(c.co2);
        EXPECT_DOUBLE_EQ(Engine().FindExistingwdv(), c.value)
            << c.working << ": bought " << c.bought.toString().toStdString() << ", " << c.co2
            << " g/km, period from " << c.from.toString().toStdString();
    }
}

} // namespace
} // namespace enginetest

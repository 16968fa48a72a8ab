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

// A quarter of the pool a tax year between purchase and the period, at most 3000 a year for a car bought
// before 1 April 2009 (a purchase date never set counts as before).
TEST_F(PreExistingValuesTest, TaxWrittenDownValueByYearsBeforeThePeriod) {
    struct Case {
        QDate bought;
        QDate purchased;
        QDate from;
        double value;
    };
    const QDate never(1899, 12, 30);
    const Case cases[] = {
        {QDate(2002, 5, 1), QDate(2002, 5, 1), QDate(2002, 6, 1), 20000},
        {QDate(2002, 5, 1), QDate(2002, 5, 1), QDate(2003, 4, 6), 17000},
        {QDate(2002, 5, 1), QDate(2002, 5, 1), QDate(2004, 4, 6), 14000},
        {QDate(2002, 5, 1), QDate(2002, 5, 1), QDate(2005, 4, 6), 11000},
        {QDate(2002, 5, 1), never, QDate(2005, 4, 6), 11000},
        {QDate(2009, 5, 1), QDate(2009, 4, 1), QDate(2010, 4, 6), 15000},
        {QDate(2009, 5, 1), QDate(2009, 4, 1), QDate(2011, 4, 6), 11250},
        {QDate(2009, 5, 1), QDate(2009, 4, 1), QDate(2012, 4, 6), 8437.50},
    };
    for (const Case& c : cases) {
        NewCar(20000, c.from, c.from.addYears(2), 25);
        Car().setExistingCar(true);
        Car().setNetBookValueDate(c.bought);
        Car().setDatePurchased(c.purchased);
        EXPECT_DOUBLE_EQ(Engine().FindExistingwdv(), c.value)
            << "bought " << c.bought.toString().toStdString() << ", purchased "
            << c.purchased.toString().toStdString() << ", period from " << c.from.toString().toStdString();
    }
}

} // namespace
} // namespace enginetest

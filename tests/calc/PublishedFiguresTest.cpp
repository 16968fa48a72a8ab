// Published cases worked through the engine with the benefit table a plan database holds after the
// dated fixes: the benefit percentage, the car and fuel benefit charges and the employer's Class 1A.
// Sources, HMRC Employment Income Manual: EIM24650 and EIM24705 (appropriate percentages and the 10 %
// band of 2008/09 to 2011/12, which takes the exact CO2 figure), EIM24655 (the 5 % band from 2012/13),
// EIM25580 (fuel benefit multipliers: 14,400 to 2007/08, 16,900, 18,000, 18,800, 20,200, 21,100,
// 21,700, 22,100, 22,200, 22,600, then 23,400 for 2018/19, 24,100, 24,500 and 24,600 for 2021/22).
// Class 1A: 12.8 % to 2010/11, 13.8 % from 2011/12.

#include "tests/calc/EngineFixture.h"

#include <QString>

namespace enginetest {
namespace {

// The CO2 figure as the plan entry window prepares it for the table: 1 to 50 gives 50, 51 to 75
// gives 75, 76 to 99 gives 99, 100 to 264 the figure itself, 265 or more 265.
int Prepared(int entered) {
    if (entered <= 50)
        return 50;
    if (entered <= 75)
        return 75;
    if (entered <= 99)
        return 99;
    return std::min(entered, 265);
}

class PublishedFiguresTest : public EngineFixture {
protected:
    // A car first registered the year before, available for the whole tax year starting in `year`.
    double PercentFor(int year, const QString& fuel, int co2) {
        EXPECT_EQ(SelectTaxYear(year), year);
        Car().setRegDate(QDate(year - 1, 6, 1));
        Car().setFuel(fuel);
        Car().setCubicCapacity(1998);
        Car().setCO2EmissionActual(co2);
        Car().setCO2Emission(Prepared(co2));
        return Engine().PercentageCharge();
    }
};

TEST_F(PublishedFiguresTest, WholeYearWithFuelProvided) {
    struct Row {
        const char* source;
        int year;
        int co2;
        double listPrice, contribution; // contribution: the employee's capital contribution
        double percent, carCharge;
        int32_t fuelCharge;
        double class1A;
    };
    const Row rows[] = {
        {"EIM24650 2003/04 scale, 14,400", 2003, 187, 20000, 0, 21, 4200, 3024, 924.67},
        {"EIM24705: 121 g/km is not in the 10 % band; 16,900", 2008, 121, 16000, 0, 15, 2400, 2535, 631.68},
        {"EIM24655: no 5 % band in 2011/12; 18,800", 2011, 70, 15000, 0, 10, 1500, 1880, 466.44},
        {"EIM24650 2015/16 scale, capital contribution, 22,100", 2015, 138, 28500, 3000, 22, 5610, 4862,
         1445.14},
        {"EIM25580 2018/19 multiplier 23,400", 2018, 120, 20000, 0, 25, 5000, 5850, 1497.30},
        {"EIM25580 2019/20 multiplier 24,100", 2019, 120, 20000, 0, 28, 5600, 6748, 1704.02},
        {"EIM25580 2020/21 multiplier 24,500", 2020, 125, 20000, 0, 30, 6000, 7350, 1842.30},
        {"EIM25580 2021/22 multiplier 24,600", 2021, 120, 20000, 0, 29, 5800, 7134, 1784.89},
    };
    for (const Row& row : rows) {
        const std::string inputs = QStringLiteral("%1: %2/%3 petrol %4 g/km, list price %5, contribution %6")
                                       .arg(QString::fromLatin1(row.source))
                                       .arg(row.year)
                                       .arg(row.year % 100 + 1, 2, 10, QLatin1Char('0'))
                                       .arg(row.co2)
                                       .arg(row.listPrice)
                                       .arg(row.contribution)
                                       .toStdString();
        EXPECT_EQ(PercentFor(row.year, QStringLiteral("Petrol"), row.co2), row.percent) << inputs;
        // The plan's price total: the list price less the employee's capital contribution.
        Engine().setListPriceTotal(row.listPrice - row.contribution);
        Assumptions().setEmpContributionToCar(0);
        Assumptions().setERCCPrivateActualCost(true);
        Engine().CarBenefit();
        EXPECT_DOUBLE_EQ(Engine().CarBenefitCharge(), row.carCharge) << inputs;
        EXPECT_EQ(Engine().FuelBenefitCharge(true), row.fuelCharge) << inputs;
        EXPECT_NEAR(Engine().Class1ANIC(), row.class1A, 0.005) << inputs;
    }
    EXPECT_TRUE(Prompts().isEmpty()) << Prompts().join('\n').toStdString();
}

// Payments for private use above the benefit: 2015/16, 138 g/km, 22 % of 20,000 = 4,400, and the
// employee pays 5,000 a year for private use. ITEPA 2003 s.144(2) reduces the cash equivalent by the
// payment to nil and never below (EIM25250), so no tax, no Class 1A and nothing off the totals: paying 600
// more than the benefit costs the employee exactly those 600.
TEST_F(PublishedFiguresTest, PaymentsForPrivateUseAboveTheBenefitLeaveNil) {
    ASSERT_EQ(PercentFor(2015, QStringLiteral("Petrol"), 138), 22); // EIM24650 2015/16 scale
    Car().setMPG(40);
    Engine().setListPriceTotal(20000);
    Assumptions().setIncomeTax(40);
    Assumptions().setERCCPrivateActualCost(false);
    Assumptions().setEmpContributionToCar(4400);
    const double atTheBenefit = Engine().EmployeeTotalCC();
    Assumptions().setEmpContributionToCar(5000);
    Engine().CarBenefit();
    EXPECT_EQ(Engine().CarBenefitCharge(), 0);
    EXPECT_EQ(Engine().CarBenefit(), 0);
    EXPECT_EQ(Engine().CarBenefitChargeDays(), 0);
    EXPECT_EQ(Engine().Class1ANIC(), 0);
    EXPECT_NEAR(Engine().EmployeeTotalCC() - atTheBenefit, 600, 0.005);
    EXPECT_TRUE(Prompts().isEmpty()) << Prompts().join('\n').toStdString();
}

// The low bands around 2012/13 (EIM24650, EIM24655, EIM24705): from 2008/09 to 2011/12 10 % (diesel
// 13 %) for an exact figure of 120 g/km or less, 15 % (diesel 18 %) from 121 g/km; from 2012/13 the
// 5 % band (diesel 8 %) for 1 to 75 g/km.
TEST_F(PublishedFiguresTest, LowBandsAroundTwentyTwelve) {
    struct Row {
        int year;
        int co2;
        double petrol, diesel;
    };
    const Row rows[] = {
        {2008, 119, 10, 13}, {2008, 120, 10, 13}, {2008, 121, 15, 18}, {2008, 124, 15, 18},
        {2008, 125, 15, 18}, {2009, 120, 10, 13}, {2009, 121, 15, 18}, {2010, 120, 10, 13},
        {2010, 122, 15, 18}, {2011, 120, 10, 13}, {2011, 124, 15, 18}, {2010, 30, 10, 13},
        {2010, 50, 10, 13},  {2010, 75, 10, 13},  {2011, 50, 10, 13},  {2011, 75, 10, 13},
        {2011, 99, 10, 13},  {2012, 75, 5, 8},    {2012, 99, 10, 13},  {2012, 121, 15, 18},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(PercentFor(row.year, QStringLiteral("Petrol"), row.co2), row.petrol)
            << row.year << " petrol " << row.co2 << " g/km";
        EXPECT_EQ(PercentFor(row.year, QStringLiteral("Diesel"), row.co2), row.diesel)
            << row.year << " diesel " << row.co2 << " g/km";
    }
    EXPECT_TRUE(Prompts().isEmpty()) << Prompts().join('\n').toStdString();
}

} // namespace
} // namespace enginetest

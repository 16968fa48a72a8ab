// Depreciation year by year by straight line, reducing balance and residual policy, and the residual-value
// pass that the plan window runs after its edits.

#include "tests/calc/DepreciationFixture.h"

#include "runtime/ui/EventPump.h"

#include <QDate>
#include <QString>

#include <vector>

namespace enginetest {
namespace {

struct Year {
    double depreciation;
    double residual;
    const char* working;
};

class DepreciationFiguresTest : public DepreciationFixture {
protected:
    // Runs the company car's figures for the period's first years in order, as the residual-value pass
    // does, and reads each year's entries and working right after it.
    std::vector<Year> RunYears(int16_t years) {
        Engine().setLastYear(PeriodYears());
        std::vector<Year> got;
        for (int16_t k = 1; k <= years; ++k) {
            Car().setTaxYearSelector(k);
            Engine().FindDepreciation(0);
            got.push_back({Engine().DepreciationCost(k), Engine().ResidualValue(k), nullptr});
            workings_.push_back(Report().CommCOEmployeeDepre());
        }
        return got;
    }
    QStringList workings_;
};

// Figures worked by hand. Book values are whole pence: each year writes off its amount to the penny (a half
// penny up) and never more than is left, so a year's depreciation is the difference of the values its
// working prints. Straight line writes off the rate of the price a year, days / 365 of it in a part year,
// over a life of 100 / rate years (FRS 102 para 17.22: the depreciable amount over the useful life): 40 %
// is 8000, 8000 and the half year 4000, 30 % is three years of 6000 and a third of one, 2000. Reducing
// balance takes the rate of what is left. Under the residual policy the period writes off exactly the
// price less the expected value, each year its days of the period's to the penny and the last year what is
// left (a first and last year of 182 days around a whole one: 12000 x 182/729 = 2995.88, 12000 x 365/729 =
// 6008.23, and 12000 - 2995.88 - 6008.23 = 2995.89, the last year's working the values before and after).
TEST_F(DepreciationFiguresTest, YearByYearFiguresAndWorkings) {
    enum Kind { Straight, Reducing, Policy };
    struct Case {
        const char* what;
        QDate from;
        QDate to;
        float rate;
        Kind kind;
        double expected; // expected residual value
        std::vector<Year> years;
    };
    // clang-format off
    const Case cases[] = {
        {"straight line, four whole years", QDate(2005, 4, 6), QDate(2009, 4, 5), 25, Straight, 0,
         {{5000,       15000,       "20000.00 - 15000.00 = 5000.00"},
          {5000,       10000,       "15000.00 - 10000.00 = 5000.00"},
          {5000,       5000,        "10000.00 - 5000.00 = 5000.00"},
          {5000,       0,           "5000.00 - 0.00 = 5000.00"}}},
        {"straight line, 180 days in the first year", QDate(2005, 10, 8), QDate(2009, 4, 5), 25, Straight, 0,
         // 20000 x 25 % x 180/365 = 2465.753...
         {{2465.75,    17534.25,    "20000.00 - 17534.25 = 2465.75"},
          {5000,       12534.25,    "17534.25 - 12534.25 = 5000.00"}}},
        {"straight line at 30 %: a life of 3 1/3 years", QDate(2005, 4, 6), QDate(2009, 4, 5), 30, Straight, 0,
         {{6000,       14000,       "20000.00 - 14000.00 = 6000.00"},
          {6000,       8000,        "14000.00 - 8000.00 = 6000.00"},
          {6000,       2000,        "8000.00 - 2000.00 = 6000.00"},
          {2000,       0,           "2000.00 - 0.00 = 2000.00"}}},
        {"straight line at 40 %: a life of 2 1/2 years", QDate(2016, 4, 6), QDate(2019, 4, 5), 40, Straight, 0,
         {{8000,       12000,       "20000.00 - 12000.00 = 8000.00"},
          {8000,       4000,        "12000.00 - 4000.00 = 8000.00"},
          {4000,       0,           "4000.00 - 0.00 = 4000.00"}}},
        {"reducing balance", QDate(2005, 4, 6), QDate(2007, 4, 5), 25, Reducing, 0,
         {{5000,       15000,       "20000.00 - 15000.00 = 5000.00"},
          {3750,       11250,       "15000.00 - 11250.00 = 3750.00"}}},
        // 12000 x 182/729 = 2995.884773...; 12000 x 365/729 = 6008.230452...
        {"residual policy over three years", QDate(2005, 10, 6), QDate(2007, 10, 4), 25, Policy, 8000,
         {{2995.88,    17004.12,    "(20000.00 - 8000.00) x 182/729 = 2995.88"},
          {6008.23,    10995.89,    "(20000.00 - 8000.00) x 365/729 = 6008.23"},
          {2995.89,    8000,        "10995.89 - 8000.00 = 2995.89"}}},
        {"residual policy over one year, expected value half to even", QDate(2005, 4, 6), QDate(2006, 4, 5), 25,
         Policy, 8000.5,
         {{12000,      8000,        "20000.00 - 8000.00 = 12000.00"}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        NewCar(20000, c.from, c.to, c.rate, c.kind == Reducing);
        Car().setResidualPolicy(c.kind == Policy);
        Car().setExpectedResidualValue(c.expected);
        workings_.clear();
        const std::vector<Year> got = RunYears(static_cast<int16_t>(c.years.size()));
        for (std::size_t i = 0; i < c.years.size(); ++i) {
            const Year& want = c.years[i];
            const auto row = [&] {
                return std::string(c.what) + ", year " + std::to_string(i + 1) + ", rate " +
                       std::to_string(c.rate);
            };
            EXPECT_NEAR(got[i].depreciation, want.depreciation, 1e-9) << row();
            EXPECT_NEAR(got[i].residual, want.residual, 1e-9) << row();
            EXPECT_EQ(workings_[static_cast<int>(i)], want.working) << row();
        }
        EXPECT_EQ(Engine().FinalYearValue(), static_cast<double>(c.years.size())) << c.what;
        EXPECT_EQ(Engine().FinalYearValueCash(), c.years.back().residual) << c.what;
    }
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join("\n").toStdString();
}

// A part of a leap tax year is that year's days over 366, as the benefit, the cash and every other figure
// of the year takes it (a year's depreciation is the rate of the cost; FRS 102 para 17.22). 25000 at 25 %
// from 1 October 2019: 2019/20 holds 29 February 2020, and 188 of its 366 days fall in the period: 6250 x
// 188/366 = 3210.38251, 3210.38 (3219.18 with days / 365), either way of writing down; 2020/21 is a whole
// year: 6250 again, or 25 % of 21789.62, 5447.405, a half penny up to 5447.41.
TEST_F(DepreciationFiguresTest, PartOfALeapYearIsItsDaysOver366) {
    struct Case {
        const char* what;
        bool reducing;
        std::vector<Year> years;
    };
    // clang-format off
    const Case cases[] = {
        {"straight line", false,
         {{3210.38,    21789.62,    "25000.00 - 21789.62 = 3210.38"},
          {6250,       15539.62,    "21789.62 - 15539.62 = 6250.00"}}},
        {"reducing balance", true,
         {{3210.38,    21789.62,    "25000.00 - 21789.62 = 3210.38"},
          {5447.41,    16342.21,    "21789.62 - 16342.21 = 5447.41"}}},
    };
    // clang-format on
    for (const Case& c : cases) {
        NewCar(25000, QDate(2019, 10, 1), QDate(2021, 4, 5), 25, c.reducing);
        workings_.clear();
        const std::vector<Year> got = RunYears(2);
        for (std::size_t i = 0; i < 2; ++i) {
            const std::string row = std::string(c.what) + ", year " + std::to_string(i + 1);
            EXPECT_NEAR(got[i].depreciation, c.years[i].depreciation, 1e-9) << row;
            EXPECT_NEAR(got[i].residual, c.years[i].residual, 1e-9) << row;
            EXPECT_EQ(workings_[static_cast<int>(i)], c.years[i].working) << row;
        }
    }
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join("\n").toStdString();
}

// Straight line: each year writes off the rate of the cost for the part of that year the period holds,
// its days over the year's own (365 or 366), until the life of 100 / rate years is used; a period that
// holds the whole life writes off exactly the cost, leap years or not, and any period writes off the cost
// less what is left (each year to the penny, the values being whole pence).
// Periods from a part leap year (1 November 2019, 157 of 366 days; 1 March 2020, 36 of
// 366), over a whole leap year (2019/20 from 1 October 2017) and over whole years only.
TEST_F(DepreciationFiguresTest, StraightLineWritesOffTheWholeCostOverItsLife) {
    struct Case {
        QDate from, to;
        float rate;
        bool wholeLife; // the period holds the whole life
    };
    const Case cases[] = {
        {QDate(2019, 11, 1), QDate(2022, 4, 5), 50, true},
        {QDate(2017, 10, 1), QDate(2022, 4, 5), 25, true},
        {QDate(2015, 4, 6), QDate(2020, 4, 5), 20, true},
        {QDate(2020, 3, 1), QDate(2021, 10, 31), 50, false},
        {QDate(2019, 11, 1), QDate(2021, 10, 31), 25, false},
    };
    const double price = 20000;
    for (const Case& c : cases) {
        const std::string period = c.from.toString(Qt::ISODate).toStdString() + " to " +
                                   c.to.toString(Qt::ISODate).toStdString() + " at " + std::to_string(c.rate);
        NewCar(price, c.from, c.to, c.rate);
        const int16_t years = PeriodYears();
        Engine().setLastYear(years);
        double written = 0;
        double lifeLeft = 100 / c.rate; // in years
        for (int16_t k = 1; k <= years; ++k) {
            ASSERT_GT(SelectPosition(k), 0);
            const double part = static_cast<double>(Car().DaysOfYearAvailable()) / Car().DaysInTaxYear();
            Car().setTaxYearSelector(k);
            Engine().FindDepreciation(0);
            written += Engine().DepreciationCost(k);
            if (part < lifeLeft) {
                EXPECT_NEAR(Engine().DepreciationCost(k), price * c.rate / 100 * part, 0.005 + 1e-9)
                    << period << ", year " << k;
            }
            lifeLeft -= part;
        }
        EXPECT_NEAR(written + Engine().ResidualValue(years), price, 1e-9) << period;
        if (c.wholeLife) {
            EXPECT_EQ(Engine().ResidualValue(years), 0) << period;
        }
    }
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join("\n").toStdString();
}

TEST_F(DepreciationFiguresTest, PassFillsThePeriodSelectsTheFirstYearAndShowsTheFinalValue) {
    NewCar(20000, QDate(2005, 10, 6), QDate(2007, 10, 4), 25);
    Car().setResidualPolicy(true);
    Car().setExpectedResidualValue(8000);
    Engine().setPolicyValueReached(3);
    Engine().setResidualValue(10, 123); // past the period: a pass with a rate leaves it be
    rt::ui::CountingEventPump pump;

    Engine().ResidualDate();

    EXPECT_EQ(Engine().LastYear(), 3);
    EXPECT_EQ(Engine().PolicyValueReached(), 0);
    // 12000 written off over 182, 365 and 182 of the period's 729 days, to the penny, the last year what
    // is left: 2995.88, 6008.23 and 12000 - 9004.11 = 2995.89.
    EXPECT_NEAR(Engine().DepreciationCost(1), 2995.88, 1e-9);
    EXPECT_NEAR(Engine().DepreciationCost(2), 6008.23, 1e-9);
    EXPECT_NEAR(Engine().DepreciationCost(3), 2995.89, 1e-9);
    EXPECT_NEAR(Engine().ResidualValue(2), 10995.89, 1e-9);
    EXPECT_EQ(Engine().ResidualValue(10), 123);
    EXPECT_EQ(Engine().FinalYearValue(), 3);
    EXPECT_EQ(Engine().FinalYearValueCash(), 8000);
    EXPECT_EQ(Report().CommCOEmployeeDepre(), "10995.89 - 8000.00 = 2995.89");
    EXPECT_EQ(Car().TaxYearSelector(), 0) << "the first year is selected again";
    EXPECT_EQ(label.Captions, QStringList{"£8,000.00"});
    EXPECT_EQ(pump.Count(), gMaxTaxYearID) << "events run once for each position of the table";
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join("\n").toStdString();
}

// A rate of 0 writes nothing off: the car keeps its value to the end, and that value is what the pass shows
// and what the car is sold for. A rate below 1 % still writes off (0.5 %: a life of 73000 days, 20000 x
// 0.5 % = 100 a whole year, to a thousandth as the rate is single precision). A residual policy needs no
// rate: 20000 less 8000 over two whole years of 365 days, 6000 each.
TEST_F(DepreciationFiguresTest, PassAtARateOfNothingKeepsTheCarsValue) {
    struct Case {
        float rate;
        bool policy;
        double depreciation[2];
        double residual[2];
        const char* caption;
        const char* lastWorking;
    };
    // clang-format off
    const Case cases[] = {
        {0,    false, {0, 0},       {20000, 20000}, "£20,000.00", ""},
        {0.5f, false, {100, 100},   {19900, 19800}, "£19,800.00", "19900.00 - 19800.00 = 100.00"},
        {0,    true,  {6000, 6000}, {14000, 8000},  "£8,000.00",  "(20000.00 - 8000.00) x 365/730 = 6000.00"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const std::string what = "rate " + std::to_string(c.rate) + (c.policy ? ", residual policy" : "");
        NewCar(20000, QDate(2005, 4, 6), QDate(2007, 4, 5), c.rate);
        Car().setResidualPolicy(c.policy);
        Car().setExpectedResidualValue(c.policy ? 8000 : 0);
        for (int16_t year = 1; year <= gMaxTaxYearID; ++year) {
            Engine().setDepreciationCost(year, 7);
            Engine().setResidualValue(year, 9);
        }
        Report().setCommCOEmployeeDepre("old");
        label.Captions.clear();

        Engine().ResidualDate();

        for (int16_t year = 1; year <= 2; ++year) {
            EXPECT_NEAR(Engine().DepreciationCost(year), c.depreciation[year - 1], 1e-3)
                << what << ", " << year;
            EXPECT_NEAR(Engine().ResidualValue(year), c.residual[year - 1], 1e-3) << what << ", " << year;
        }
        EXPECT_EQ(Engine().FinalYearValue(), 2) << what;
        EXPECT_NEAR(Engine().FinalYearValueCash(), c.residual[1], 1e-3) << what;
        EXPECT_EQ(Report().CommCOEmployeeDepre(), c.lastWorking) << what;
        EXPECT_EQ(label.Captions, QStringList{c.caption}) << what;
        EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join("\n").toStdString();
    }
}

// The whole period writes off exactly the price less the expected value: 26500 less 3000 over three whole
// tax years of 365 days each is 23500 x 365/1095 = 7833.33 a year to the penny for two years, and the
// last year what is left, 23500 - 15666.66 = 7833.34, the three making 23500.
TEST_F(DepreciationFiguresTest, ResidualPolicyWritesOffExactlyThePriceLessTheExpectedValue) {
    NewCar(26500, QDate(2014, 4, 6), QDate(2017, 4, 5), 0);
    Car().setResidualPolicy(true);
    Car().setExpectedResidualValue(3000);
    workings_.clear();
    RunYears(3);
    const double years[] = {7833.33, 7833.33, 7833.34};
    const char* workings[] = {"(26500.00 - 3000.00) x 365/1095 = 7833.33",
                              "(26500.00 - 3000.00) x 365/1095 = 7833.33", "10833.34 - 3000.00 = 7833.34"};
    double total = 0;
    for (int16_t k = 1; k <= 3; ++k) {
        EXPECT_NEAR(Engine().DepreciationCost(k), years[k - 1], 1e-9) << "year " << k;
        EXPECT_EQ(workings_[k - 1], workings[k - 1]) << "year " << k;
        total += Engine().DepreciationCost(k);
    }
    EXPECT_NEAR(total, 23500, 1e-9);
    EXPECT_NEAR(Engine().ResidualValue(1), 18666.67, 1e-9);
    EXPECT_EQ(Engine().ResidualValue(3), 3000);
}

// Twelve and a half per cent of 24995.00 is 3124.375 a year, a half penny up to 3124.38; eight years of
// that would write off 24995.04, 4p more than the car cost. The eighth year writes off what is left,
// 24995.00 - 7 x 3124.38 = 3124.34, and the car is sold for nothing.
TEST_F(DepreciationFiguresTest, StraightLineWritesOffNoPennyMoreThanTheCost) {
    NewCar(24995, QDate(2010, 4, 6), QDate(2018, 4, 5), 12.5f);
    workings_.clear();
    const std::vector<Year> got = RunYears(8);
    const double values[] = {21870.62, 18746.24, 15621.86, 12497.48, 9373.10, 6248.72, 3124.34, 0};
    double total = 0;
    for (int16_t k = 1; k <= 8; ++k) {
        EXPECT_NEAR(got[k - 1].depreciation, k < 8 ? 3124.38 : 3124.34, 1e-9) << "year " << k;
        EXPECT_NEAR(got[k - 1].residual, values[k - 1], 1e-9) << "year " << k;
        total += got[k - 1].depreciation;
    }
    EXPECT_NEAR(total, 24995, 1e-9);
    EXPECT_EQ(workings_[7], "3124.34 - 0.00 = 3124.34");
    EXPECT_EQ(workings_[6], "6248.72 - 3124.34 = 3124.38");
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join("\n").toStdString();
}

TEST_F(DepreciationFiguresTest, WithoutAPurchasePriceOnlyTheDaysUsedUpMove) {
    NewCar(0, QDate(2005, 4, 6), QDate(2007, 4, 5), 25);
    Engine().setDepreciationCost(1, 7);
    Engine().setResidualValue(1, 9);
    Engine().setFinalYearValue(5);
    Engine().setFinalYearValueCash(11);
    Report().setCommCOEmployeeDepre("old");
    Car().setTaxYearSelector(1);

    Engine().FindDepreciation(0);

    EXPECT_EQ(Engine().DepreciationCost(1), 7);
    EXPECT_EQ(Engine().ResidualValue(1), 9);
    EXPECT_EQ(Engine().FinalYearValue(), 5);
    EXPECT_EQ(Engine().FinalYearValueCash(), 11);
    EXPECT_EQ(Report().CommCOEmployeeDepre(), "old");
    EXPECT_EQ(Engine().PreExistingDays(), 365);
}

// A year worked out again, as a report reads it from more than one figure, gives the same entries and
// leaves the later years' straight-line life as it was: four years of 5000 each, not a life used up early.
TEST_F(DepreciationFiguresTest, YearRunAgainGivesTheSameFigures) {
    NewCar(20000, QDate(2005, 4, 6), QDate(2009, 4, 5), 25);
    Engine().setLastYear(PeriodYears());
    for (int16_t k = 1; k <= 4; ++k) {
        Car().setTaxYearSelector(k);
        for (int run = 1; run <= 3; ++run) {
            Engine().FindDepreciation(0);
            EXPECT_EQ(Engine().DepreciationCost(k), 5000) << "year " << k << ", run " << run;
            EXPECT_EQ(Engine().ResidualValue(k), 20000 - 5000 * k) << "year " << k << ", run " << run;
            EXPECT_EQ(Engine().PreExistingDays(), 365 * k) << "year " << k << ", run " << run;
        }
    }
}

// A car the employer bought 730 days before the period, at an entered book value of 30000: its straight-
// line life of 1460 days has 730 left, so the third year writes off nothing and shows no working.
TEST_F(DepreciationFiguresTest, PreExistingCarUsesUpItsStraightLineLife) {
    NewCar(20000, QDate(2005, 4, 6), QDate(2009, 4, 5), 25);
    Car().setExistingCar(true);
    Car().setAutoCalcExistingCar(false);
    Car().setNetBookValue(30000);
    Car().setNetBookValueDate(QDate(2003, 4, 7));

    Engine().ResidualDate();

    EXPECT_EQ(Engine().DepreciationCost(1), 5000);
    EXPECT_EQ(Engine().ResidualValue(1), 25000);
    EXPECT_EQ(Engine().DepreciationCost(2), 5000);
    EXPECT_EQ(Engine().ResidualValue(2), 20000);
    EXPECT_EQ(Engine().DepreciationCost(3), 0);
    EXPECT_EQ(Engine().ResidualValue(3), 20000);
    EXPECT_EQ(Engine().DepreciationCost(4), 0);
    EXPECT_EQ(Report().CommCOEmployeeDepre(), "");
    EXPECT_EQ(Engine().PreExistingDays(), 730 + 4 * 365);
    EXPECT_EQ(label.Captions, QStringList{"£20,000.00"});
}

// The straight-line life is not rounded to a whole day. At 40 % it is 100 / 40 x 365 = 912.5 days; a car
// the employer bought 730 days before the period has 182.5 left, so the first year writes off half a
// year: 20000 x 40% x 182.5/365 = 4000.00 (FRS 102 para 17.22), from the entered book value of 30000, which
// is too high for the last year of the life to be held to what is left. A whole day more or less would
// write off 4010.96 or 3989.04.
TEST_F(DepreciationFiguresTest, AStraightLineLifeEndsPartWayThroughADay) {
    NewCar(20000, QDate(2005, 4, 6), QDate(2007, 4, 5), 40);
    Car().setExistingCar(true);
    Car().setAutoCalcExistingCar(false);
    Car().setNetBookValue(30000);
    Car().setNetBookValueDate(QDate(2003, 4, 7));

    Engine().ResidualDate();

    EXPECT_EQ(Engine().DepreciationCost(1), 4000);
    EXPECT_EQ(Engine().ResidualValue(1), 26000);
    EXPECT_EQ(Engine().DepreciationCost(2), 0);
    EXPECT_EQ(Engine().ResidualValue(2), 26000);
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join("\n").toStdString();
}

// The residual policy starts from the opening value in whole pence, as its working prints it. A car of
// 11,500 including VAT at 20 % (from 4 January 2011, Finance (No. 2) Act 2010 s.3) costs a VAT-registered
// employer 11,500 / 1.2 = 9,583.333..., 9,583.33; with an expected value of 5,000 and a period from
// 5 October 2012 to 5 April 2014, the first year's 183 days of 548 write off 4,583.33 x 183/548 =
// 1,530.5646, 1,530.56 (from the unrounded cost it would be 1,530.5657, a penny more than its working).
TEST_F(DepreciationFiguresTest, ResidualPolicyStartsFromTheOpeningValueInWholePence) {
    NewCar(11500 / 1.2, QDate(2012, 10, 5), QDate(2014, 4, 5), 0);
    Car().setResidualPolicy(true);
    Car().setExpectedResidualValue(5000);
    workings_.clear();
    RunYears(2);
    EXPECT_NEAR(Engine().DepreciationCost(1), 1530.56, 1e-9);
    EXPECT_EQ(workings_[0], "(9583.33 - 5000.00) x 183/548 = 1530.56");
    EXPECT_NEAR(Engine().ResidualValue(1), 8052.77, 1e-9);
    // The period writes off exactly the opening value less the expected value: 4,583.33.
    EXPECT_NEAR(Engine().DepreciationCost(1) + Engine().DepreciationCost(2), 4583.33, 1e-9);
    EXPECT_EQ(Engine().ResidualValue(2), 5000);
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join("\n").toStdString();
}

TEST_F(DepreciationFiguresTest, FailingYearShowsItsBoxAndThePassGoesOn) {
    // A price and rate whose year's amount is beyond any number.
    NewCar(1e300, QDate(2005, 4, 6), QDate(2006, 4, 5), 1e11f);

    Engine().ResidualDate();

    ASSERT_EQ(boxes.Calls.size(), 1u) << Prompts().join("\n").toStdString();
    EXPECT_EQ(boxes.Calls[0].prompt, "Error occurred at property FindDepreciation- Overflow");
    EXPECT_EQ(boxes.Calls[0].title, "6");
    EXPECT_EQ(boxes.Calls[0].icon, rt::ui::Icon::Critical);
    EXPECT_EQ(boxes.Calls[0].buttons, rt::ui::Buttons::OKOnly);
    EXPECT_EQ(Engine().PreExistingDays(), 0) << "the failed year adds no days";
    EXPECT_EQ(Car().TaxYearSelector(), 0);
    EXPECT_EQ(label.Captions, QStringList{"£0.00"});
}

TEST_F(DepreciationFiguresTest, FailingPassStopsBeforeTheSelectorAndTheLabel) {
    // Bought, available and given back on one day: the part of its life before the period is 0 / 0.
    NewCar(20000, QDate(2005, 6, 1), QDate(2005, 6, 1), 25);
    Car().setExistingCar(true);
    Car().setResidualPolicy(true);
    Car().setExpectedResidualValue(8000);
    Car().setNetBookValueDate(QDate(2005, 6, 1));

    Engine().ResidualDate();

    EXPECT_EQ(Prompts(), QStringList{"Error occurred at property ResidualDate- Overflow"});
    EXPECT_EQ(boxes.Calls[0].title, "6");
    EXPECT_EQ(Engine().LastYear(), 1);
    EXPECT_EQ(Car().TaxYearSelector(), gMaxTaxYearID - 1) << "left on the last position counted";
    EXPECT_TRUE(label.Captions.isEmpty());
}

TEST_F(DepreciationFiguresTest, PeriodWithoutATaxYearShowsNothingLeft) {
    NewCar(20000, QDate(2000, 1, 1), QDate(2000, 12, 31), 25);
    Engine().setResidualValue(1, 5000);
    Car().setTaxYearSelector(4);

    Engine().ResidualDate();

    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join("\n").toStdString();
    EXPECT_EQ(Engine().LastYear(), 0);
    EXPECT_EQ(Car().TaxYearSelector(), 0);
    EXPECT_EQ(label.Captions, QStringList{"£0.00"});
}

TEST_F(DepreciationFiguresTest, PassWithoutAWindowStillComputes) {
    calc::SetResidualLabelPort(nullptr);
    NewCar(20000, QDate(2005, 4, 6), QDate(2006, 4, 5), 25);
    Engine().ResidualDate();
    EXPECT_EQ(Engine().ResidualValue(1), 15000);
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join("\n").toStdString();
}

} // namespace
} // namespace enginetest

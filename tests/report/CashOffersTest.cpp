// The cash the offers pay, found by running scripted totals again at each trial cash. Each model is a
// straight line (or two) in the cash, so every offer is worked by hand below.

#include "report/CashOffers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

// Totals that move with the annual cash alternative: the own car costs the employee less by what the
// extra is worth to them, and the employer more by what it costs; above a threshold, a company car
// taxed on the cash given up for it costs each side more as well.
struct Model {
    double inUse;
    offers::Totals atInUse;
    double worth, cost; // of £1 a year more, over the whole period
    double threshold = 1e12;
    double employeeCCAbove = 0, employerCCAbove = 0; // a year, per £1 over the threshold

    offers::Totals At(double cash) const {
        const double extra = cash - inUse;
        const double over = std::max(0.0, cash - threshold) - std::max(0.0, inUse - threshold);
        offers::Totals t = atInUse;
        t.employeeCO -= worth * extra;
        t.employerCO += cost * extra;
        t.employeeCC += employeeCCAbove * over;
        t.employerCC += employerCCAbove * over;
        return t;
    }
};

struct Case {
    const char* what;
    Model model;
    std::optional<double> employeeParity, employerParity, equalShares; // annual cash, none: no offer
    std::optional<double> employerMost; // the most cash leaving the employer no worse off
};

TEST(CashSearch, OffersAreTheCashThatLeavesEachNamedSideNoWorseOff) {
    const Case cases[] = {
        // Employee 600 worse off, employer 1,800 better; each £1 a year is worth 0.60 a year to the
        // employee and costs the employer 0.90 a year, over two years. B: 600 / 1.2 = 500; C: 1,800 / 1.8
        // = 1,000; D: -600 + 1.2x = 1,800 - 1.8x, x = 800, each side keeping 360.
        {"two years, whole pounds", {2500, {100, 700, 3000, 1200}, 1.2, 1.8}, 3000, 3500, 3300, 3500},
        // One year, 100 and 300, 0.60 and 0.90. B: 100 / 0.6 = 166.666.. up to 166.67; C: 300 / 0.9 =
        // 333.333.. down to 333.33; D: 400 / 1.5 = 266.666..: at 266.66 the employee keeps 59.996 and the
        // employer 60.006 (1 p apart), at 266.67 60.002 and 59.997 (half a penny apart).
        {"one year, pence", {0, {100, 200, 500, 200}, 0.6, 0.9}, 166.67, 333.33, 266.67, 333.33},
        // Employee 600 worse off, employer 500 better, one year at 0.60 and 0.90: the employee needs 1,000
        // of cash, which costs the employer 900. The employer's most is 500 / 0.9 = 555.55.
        {"no cash helps both", {1000, {100, 700, 900, 400}, 0.6, 0.9}, {}, {}, {}, 1555.55},
        // Above 1,500 a year a company car is taxed on the cash given up: the employee's company car costs
        // 0.20 and the employer's 0.10 more for each £1 over. Employee: -600 + 0.6 x 500 = -300 at 1,500,
        // then 0.8 a pound: 375 more, B = 1,875. Employer: 1,800 - 450 = 1,350 at 1,500, then 0.8 a pound:
        // 1,687.50 more, C = 3,187.50. D: -300 + 0.8y = 1,350 - 0.8y, y = 1,031.25, so 2,531.25.
        {"a company car taxed on the cash given up",
         {1000, {100, 700, 3000, 1200}, 0.6, 0.9, 1500, 0.2, 0.1},
         1875,
         3187.5,
         2531.25,
         3187.5},
        // The employer already 100 worse off at 500 a year, £1 costing 0.90: it breaks even at 500 -
        // 111.111.. = 388.888..; at 388.89 it is 0.001 worse off, at 388.88 0.008 better.
        {"employer worse off at the cash in use", {500, {300, 100, 100, 200}, 0.6, 0.9}, {}, {}, {}, 388.88},
        // The employer worse off even with no cash at all: there is nothing it could pay.
        {"employer worse off with no cash", {0, {300, 100, 100, 200}, 0.6, 0.9}, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> runs;
        offers::CashSearch search(c.model.inUse, c.model.atInUse, [&](double cash) {
            runs.push_back(cash);
            return c.model.At(cash);
        });
        const std::optional<offers::SharedOffers> shared = search.Offers();
        ASSERT_EQ(shared.has_value(), c.employeeParity.has_value());
        if (shared) {
            EXPECT_DOUBLE_EQ(shared->employeeParity.annual, *c.employeeParity);
            EXPECT_DOUBLE_EQ(shared->employerParity.annual, *c.employerParity);
            EXPECT_DOUBLE_EQ(shared->equalShares.annual, *c.equalShares);
            EXPECT_NEAR(shared->equalShares.increase, *c.equalShares - c.model.inUse, 1e-9);
            EXPECT_DOUBLE_EQ(shared->inUse, c.model.inUse);
            // The totals handed back are those of a run at the offer's cash.
            const offers::Totals d = c.model.At(*c.equalShares);
            EXPECT_DOUBLE_EQ(shared->equalShares.totals.employeeCO, d.employeeCO);
            EXPECT_DOUBLE_EQ(shared->equalShares.totals.employerCC, d.employerCC);
        }
        const std::optional<offers::Cash> most = search.EmployerParity();
        ASSERT_EQ(most.has_value(), c.employerMost.has_value());
        if (most) {
            EXPECT_DOUBLE_EQ(most->annual, *c.employerMost);
        }

        // Every run tried a cash in whole pence and never below nothing; the last puts the plan's back.
        for (double cash : runs) {
            EXPECT_GE(cash, 0);
            EXPECT_NEAR(cash * 100, std::round(cash * 100), 1e-6) << cash;
        }
        search.Restore();
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(runs.back(), c.model.inUse);
    }
}

TEST(CashSearch, NothingTriedNothingRestored) {
    int runs = 0;
    offers::CashSearch search(2500, offers::Totals{300, 100, 500, 200}, [&](double) {
        ++runs;
        return offers::Totals{};
    });
    // The own car already saves the employee money: no offer, and no run to find one.
    EXPECT_FALSE(search.Offers().has_value());
    search.Restore();
    EXPECT_EQ(runs, 0);
}

} // namespace

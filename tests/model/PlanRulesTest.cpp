// Rules on what a plan may hold and how its prices add up. Expected values are worked by hand from
// the rules as the program applies them: CO2 emissions below 100 g/km fall into the 50, 75
// and 99 bands, 265 and above count as 265, and an entry over 1000 is taken as no figure; a capital
// contribution counts up to 5,000; a period of review spans at most eight tax years (6 April to
// 5 April).

#include "model/PlanRules.h"

#include <gtest/gtest.h>

namespace {

TEST(PlanRulesTest, Co2Bands) {
    const struct {
        int32_t entered, band;
    } rows[] = {
        {-1, 0},  {0, 0},     {1, 50},    {50, 50},   {51, 75},   {75, 75},    {76, 99},
        {99, 99}, {100, 100}, {264, 264}, {265, 265}, {400, 265}, {1000, 265}, {1001, 0},
    };
    for (const auto& row : rows)
        EXPECT_EQ(PlanRules::Co2Band(row.entered), row.band) << row.entered << " g/km";
}

TEST(PlanRulesTest, CountedCapitalContribution) {
    const struct {
        double entered, counted;
    } rows[] = {{0, 0}, {4999.99, 4999.99}, {5000, 5000}, {5000.01, 5000}, {12000, 5000}, {-10, -10}};
    for (const auto& row : rows)
        EXPECT_EQ(PlanRules::CountedCapitalContribution(row.entered), row.counted) << row.entered;
    EXPECT_TRUE(PlanRules::CapitalContributionTooHighMessage().contains(QStringLiteral("£5,000")));
}

TEST(PlanRulesTest, PeriodOfReviewSpansAtMostEightTaxYears) {
    // A start in tax year 2009/10 (to 5 April 2010) may run to the end of 2016/17; one in 2010/11 to 2017/18.
    const struct {
        QDate start, latestEnd;
    } ends[] = {
        {QDate(2010, 1, 1), QDate(2017, 4, 5)},
        {QDate(2010, 4, 5), QDate(2017, 4, 5)},
        {QDate(2010, 4, 6), QDate(2018, 4, 5)},
        {QDate(2010, 12, 31), QDate(2018, 4, 5)},
    };
    for (const auto& row : ends)
        EXPECT_EQ(PlanRules::LatestPeriodEnd(row.start), row.latestEnd)
            << row.start.toString(Qt::ISODate).toStdString();
    // An end in 2017/18 may reach back to the start of 2010/11; one in 2018/19 to the start of 2011/12.
    const struct {
        QDate end, earliestStart;
    } starts[] = {
        {QDate(2018, 1, 31), QDate(2010, 4, 6)},
        {QDate(2018, 4, 5), QDate(2010, 4, 6)},
        {QDate(2018, 4, 6), QDate(2011, 4, 6)},
        {QDate(2018, 12, 31), QDate(2011, 4, 6)},
    };
    for (const auto& row : starts)
        EXPECT_EQ(PlanRules::EarliestPeriodStart(row.end), row.earliestStart)
            << row.end.toString(Qt::ISODate).toStdString();
    EXPECT_TRUE(PlanRules::PeriodTooLongMessage().contains(QStringLiteral("8 years")));
}

TEST(PlanRulesTest, AdjustedPricesAreNetOfTheContribution) {
    const struct {
        PlanRules::CarPrices prices;
        double contribution, list, purchase;
    } rows[] = {
        // 20,000 + 1,000 + 500 - 2,000; 18,000 + 900 + 600 - 100 - 2,000.
        {{20000, 1000, 500, 18000, 900, 600, -100}, 2000, 19500, 17400},
        {{20000, 1000, 500, 18000, 900, 600, -100}, 0, 21500, 19400},
        // A contribution above the prices leaves negative totals: the callers decide what to show.
        {{1000, 0, 0, 900, 0, 0, 0}, 5000, -4000, -4100},
    };
    for (const auto& row : rows) {
        const PlanRules::AdjustedPrices got = PlanRules::AdjustPrices(row.prices, row.contribution);
        EXPECT_DOUBLE_EQ(got.list, row.list) << "contribution " << row.contribution;
        EXPECT_DOUBLE_EQ(got.purchase, row.purchase) << "contribution " << row.contribution;
    }
}

TEST(PlanRulesTest, VatReclaimedOnLaterAccessories) {
    // The VAT inside a VAT-inclusive amount is rate / (1 + rate) of it, in whole pence.
    const struct {
        double rate, accessoriesAfterPP;
        bool registered;
        double reclaimed;
    } rows[] = {
        {0.2, 600, true, -100},      // 600 / 6
        {0.175, 1175, true, -175},   // 1,175 x 7 / 47
        {0.2, 100, true, -16.67},    // 16.666...
        {0.15, 1000, true, -130.43}, // 130.434...
        {0.2, 0.03, true, -0.01},    // half a penny, away from zero
        {0.2, 600, false, 0},        {0.2, 0, true, 0},
    };
    for (const auto& row : rows)
        EXPECT_DOUBLE_EQ(PlanRules::LaterAccessoriesVat(row.rate, row.accessoriesAfterPP, row.registered),
                         row.reclaimed)
            << row.rate << " on " << row.accessoriesAfterPP << (row.registered ? " registered" : "");
}

} // namespace

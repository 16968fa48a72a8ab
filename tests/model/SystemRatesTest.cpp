// Saving the system-wide rates as the System Assumptions window does, through the plan's save checks: the
// row and the object take them together, or neither does.

#include "PlanFixture.h"

#include "model/clsSystemAssumptions.h"

#include <gtest/gtest.h>

namespace {

using modeltest::PlanFixture;
using modeltest::RowOf;
using Rates = clsSystemAssumptions::Rates;

TEST_F(PlanFixture, SystemRatesReachTheRowAndTheObject) {
    const Rates rows[] = {
        {1.25f, 1.5f, 20, 18, 12000, 25, true, false},
        {0.875f, 0.75f, 17.5f, 40, 50000.5, 0, false, true},
    };
    clsTVN& plan = NewPlanner();
    auto db = Db();
    for (const Rates& r : rows) {
        ASSERT_TRUE(plan.SaveSystemRates(r));
        const QVariantMap row = RowOf(*db, "SELECT * FROM tblAssumptions WHERE assID = 1");
        const QString what = QStringLiteral("petrol %1").arg(r.petrol);
        // Each value is exact in binary, so the stored single reads back unchanged.
        EXPECT_EQ(row.value("assPetrolPrice").toDouble(), r.petrol) << what.toStdString();
        EXPECT_EQ(row.value("assDieselPrice").toDouble(), r.diesel) << what.toStdString();
        EXPECT_EQ(row.value("assVAT").toDouble(), r.vatRate) << what.toStdString();
        EXPECT_EQ(row.value("assCapitalAllowances").toDouble(), r.capitalAllowances) << what.toStdString();
        EXPECT_EQ(row.value("assExpensiveCar").toDouble(), r.expensiveCarLimit) << what.toStdString();
        EXPECT_EQ(row.value("assDepreciation").toDouble(), r.depreciation) << what.toStdString();
        EXPECT_EQ(row.value("assStraightLine").toBool(), r.straightLine) << what.toStdString();
        EXPECT_EQ(row.value("assReducingBalance").toBool(), r.reducingBalance) << what.toStdString();

        const clsSystemAssumptions& a = plan.Assumptions();
        EXPECT_EQ(a.Petrol(), r.petrol);
        EXPECT_EQ(a.Diesel(), r.diesel);
        EXPECT_EQ(a.VatRate(), r.vatRate);
        EXPECT_EQ(a.CapitalAllowances(), r.capitalAllowances);
        EXPECT_EQ(a.ExpensiveCarLimit(), r.expensiveCarLimit);
        EXPECT_EQ(a.UADepreciation(), r.depreciation);
        EXPECT_EQ(a.UAStraightLine(), r.straightLine);
        EXPECT_EQ(a.UAReducingBalance(), r.reducingBalance);
    }
    EXPECT_TRUE(boxes.Calls.empty());
}

// Without its row the save fails with a message and the object keeps the rates it had.
TEST_F(PlanFixture, SystemRatesWithoutTheirRowChangeNothing) {
    clsTVN& plan = NewPlanner();
    auto db = Db();
    const float petrol = plan.Assumptions().Petrol();
    const double limit = plan.Assumptions().ExpensiveCarLimit();
    db->Execute("DELETE FROM tblAssumptions");
    boxes.Calls.clear();
    EXPECT_FALSE(plan.SaveSystemRates({9, 9, 9, 9, 9, 9, true, true}));
    EXPECT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(RowOf(*db, "SELECT COUNT(*) AS n FROM tblAssumptions").value("n").toInt(), 0);
    EXPECT_EQ(plan.Assumptions().Petrol(), petrol);
    EXPECT_EQ(plan.Assumptions().ExpensiveCarLimit(), limit);
}

} // namespace

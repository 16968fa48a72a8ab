// Running costs of the company car (borne by the employer) and of the own car (borne by the employee):
// breakdown cover, maintenance, road tax and insurance over the year's days, nothing where the financing
// package pays, and the employer's breakdown cover and maintenance net of reclaimable VAT.

#include "tests/calc/EngineFixture.h"

#include "tests/support/RaisedError.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using enginetest::EngineFixture;

class RunningCostFiguresTest : public EngineFixture {
protected:
    // 182 days of 2008/09 (VAT 17.5 % to 30 November 2008), every annual amount 120: a 1400 cc car without
    // a CO2 figure pays 2008/09's smaller engine-size duty, 120 (FA 2008 s.17).
    void HalfYearAt120() {
        SetPeriod(QDate(2008, 4, 6), QDate(2008, 10, 4));
        ASSERT_EQ(Car().NumberDaysAvailable(), 182);
        Car().setNoApprovedCo2(true);
        Car().setCubicCapacity(1400);
        Car().setAARAC(120);
        Car().setMaintenance(120);
        Car().setCarInsurance(120);
        ASSERT_EQ(Car().RoadTax(), 120);
    }

    void NoPackage() {
        clsCusAssumptions& plan = Assumptions();
        plan.setCHSelected(true);
        plan.setCHServiceCharge(0);
        plan.setCHIncludeBreakDown(false);
        plan.setCHIncludeRoadTax(false);
        plan.setCHIncludeInsurance(false);
        plan.setPCPBreakD(false);
        plan.setPCPService(false);
        plan.setPCPIncludeRoadTax(false);
        plan.setPCPIncludeInsurance(false);
    }
};

using Figure = double (clsCalculations::*)();
using Package = std::function<void(clsCusAssumptions&)>;

// 120 x 182 / 365 = 59.8356...; its VAT at 17.5 % is 8.9116... taken as 8.91, leaving 50.9256...
TEST_F(RunningCostFiguresTest, YearShareByPackageAndVat) {
    constexpr double kGross = 120.0 * 182 / 365;
    constexpr double kNet = kGross - 8.91;
    const Package none = [](clsCusAssumptions&) {};
    struct Row {
        const char* member;
        Figure figure;
        Package package;
        bool registered;
        double expected;
    };
    const Row rows[] = {
        {"ErAARAC", &clsCalculations::ErAARAC, none, false, kGross},
        {"ErAARAC", &clsCalculations::ErAARAC, none, true, kNet},
        {"ErAARAC", &clsCalculations::ErAARAC, [](clsCusAssumptions& p) { p.setCHIncludeBreakDown(true); },
         true, 0},
        {"ErAARAC", &clsCalculations::ErAARAC, [](clsCusAssumptions& p) { p.setPCPBreakD(true); }, true,
         kNet},
        {"ErMaintenance", &clsCalculations::ErMaintenance, none, false, kGross},
        {"ErMaintenance", &clsCalculations::ErMaintenance, none, true, kNet},
        // A service charge left on an unchosen contract hire still covers the maintenance.
        {"ErMaintenance", &clsCalculations::ErMaintenance,
         [](clsCusAssumptions& p) {
             p.setCHSelected(false);
             p.setCHServiceCharge(0.01);
         },
         false, 0},
        {"ErRoadTax", &clsCalculations::ErRoadTax, none, true, kGross},
        {"ErRoadTax", &clsCalculations::ErRoadTax, [](clsCusAssumptions& p) { p.setCHIncludeRoadTax(true); },
         true, 0},
        {"ErCarInsurance", &clsCalculations::ErCarInsurance, none, true, kGross},
        {"ErCarInsurance", &clsCalculations::ErCarInsurance,
         [](clsCusAssumptions& p) { p.setCHIncludeInsurance(true); }, false, 0},
        {"EeAARAC", &clsCalculations::EeAARAC, none, true, kGross},
        {"EeAARAC", &clsCalculations::EeAARAC, [](clsCusAssumptions& p) { p.setCHIncludeBreakDown(true); },
         true, kGross},
        {"EeAARAC", &clsCalculations::EeAARAC, [](clsCusAssumptions& p) { p.setPCPBreakD(true); }, false, 0},
        {"EeMaintenance", &clsCalculations::EeMaintenance, none, true, kGross},
        {"EeMaintenance", &clsCalculations::EeMaintenance,
         [](clsCusAssumptions& p) { p.setPCPService(true); }, false, 0},
        {"EeRoadTax", &clsCalculations::EeRoadTax, none, true, kGross},
        {"EeRoadTax", &clsCalculations::EeRoadTax, [](clsCusAssumptions& p) { p.setPCPIncludeRoadTax(true); },
         false, 0},
        {"EeCarInsurance", &clsCalculations::EeCarInsurance, none, true, kGross},
        {"EeCarInsurance", &clsCalculations::EeCarInsurance,
         [](clsCusAssumptions& p) { p.setPCPIncludeInsurance(true); }, false, 0},
    };
    HalfYearAt120();
    for (const Row& row : rows) {
        NoPackage();
        row.package(Assumptions());
        Customer().setVatRegistered(row.registered);
        EXPECT_DOUBLE_EQ((Engine().*row.figure)(), row.expected)
            << row.member << ", registered " << row.registered << ", row " << (&row - rows);
    }
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join('\n').toStdString();
}

TEST_F(RunningCostFiguresTest, NothingInAYearWithoutTheCar) {
    HalfYearAt120();
    Customer().setVatRegistered(true);
    SelectPosition(2);
    ASSERT_EQ(Car().NumberDaysAvailable(), 0);
    const Figure figures[] = {&clsCalculations::ErAARAC,   &clsCalculations::ErMaintenance,
                              &clsCalculations::ErRoadTax, &clsCalculations::ErCarInsurance,
                              &clsCalculations::EeAARAC,   &clsCalculations::EeMaintenance,
                              &clsCalculations::EeRoadTax, &clsCalculations::EeCarInsurance};
    for (const Figure figure : figures)
        EXPECT_EQ((Engine().*figure)(), 0) << "figure " << (&figure - figures);
}

// The road tax rules fail on a CO2 figure beyond a whole 16-bit number: the running costs pass the error
// on, unless the package pays the road tax, when the rules are not asked at all.
TEST_F(RunningCostFiguresTest, RoadTaxFailureRisesUnlessPackaged) {
    HalfYearAt120();
    Car().setCO2EmissionActual(40000);
    EXPECT_EQ(test_support::RaisedError([&] { Engine().ErRoadTax(); }), 6);
    EXPECT_EQ(test_support::RaisedError([&] { Engine().EeRoadTax(); }), 6);
    EXPECT_TRUE(boxes.Calls.empty());

    Assumptions().setCHIncludeRoadTax(true);
    Assumptions().setPCPIncludeRoadTax(true);
    EXPECT_EQ(Engine().ErRoadTax(), 0);
    EXPECT_EQ(Engine().EeRoadTax(), 0);
}

TEST_F(RunningCostFiguresTest, VehicleCostsAddTheAnnualAmounts) {
    HalfYearAt120();
    EXPECT_EQ(Engine().GetVehicleCosts(), "480.00");
    Car().setCarInsurance(1234.5);
    EXPECT_EQ(Engine().GetVehicleCosts(), "1,594.50");
    EXPECT_TRUE(boxes.Calls.empty());

    Car().setCO2EmissionActual(40000);
    EXPECT_EQ(Engine().GetVehicleCosts(), "");
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].prompt, "Error occurred at property GetVehicleCosts- Overflow");
    EXPECT_EQ(boxes.Calls[0].title, "6");
}

} // namespace

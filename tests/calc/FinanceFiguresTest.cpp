// Finance costs of the company car and the own car, the company car's contract hire (rental, service
// charge, excess-mileage charge and its portions) and the own car's personal contract purchase.

#include "tests/calc/EngineFixture.h"

#include "tests/support/RaisedError.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

using enginetest::EngineFixture;

class FinanceFiguresTest : public EngineFixture {
protected:
    // Three whole tax years from 2005/06 (1,096 days with 29 February 2008, 1095 less it; VAT 17.5 %), the
    // first selected (365 days); a
    // contract of 300 a month with 60 service, 10000 miles a year allowed, the first 5000 excess miles
    // of the contract at 8p and the rest at 12p; 8000 business and 4000 private miles a year.
    void ThreeYearHire() {
        SetPeriod(QDate(2005, 4, 6), QDate(2008, 4, 5));
        ASSERT_EQ(Engine().TotalNumberofDays(), 1095);
        ASSERT_EQ(Car().NumberDaysAvailable(), 365);
        clsCusAssumptions& plan = Assumptions();
        plan.setCHSelected(true);
        plan.setCHMonthlyCharge(300);
        plan.setCHServiceCharge(60);
        plan.setCHAnnualMileage(10000);
        plan.setCHExcessFirstMiles(5000);
        plan.setCHExcessFirstPence(0.08);
        plan.setCHExcessSecondPence(0.12);
        plan.setPCPSelected(true);
        plan.setPCPMonthlyCharge(250);
        plan.setPCPAnnualMileage(10000);
        plan.setPCPExcessFirstMiles(5000);
        plan.setPCPExcessFirstPence(0.08);
        plan.setPCPExcessSecondPence(0.12);
        plan.setBusinessMiles(8000);
        plan.setPrivateMiles(4000);
    }

    // A PCP allowing 15,000 miles a year, the first 3,000 excess miles of the contract at 8p and the rest
    // at 10p; 10,000 business and 8,000 private miles a year.
    void PcpOf15000MilesDriven18000() {
        clsCusAssumptions& plan = Assumptions();
        plan.setPCPSelected(true);
        plan.setPCPAnnualMileage(15000);
        plan.setPCPExcessFirstMiles(3000);
        plan.setPCPExcessFirstPence(0.08);
        plan.setPCPExcessSecondPence(0.10);
        plan.setBusinessMiles(10000);
        plan.setPrivateMiles(8000);
    }
};

// A rate a year on the capital, over the year's days out of 365 (never more than 365), returned in
// single precision: 5.5 % of 7000 over 200 days is 210.95890410958904 worked in double. The working ends
// in the figure to the penny, as the cost sheet shows it.
TEST_F(FinanceFiguresTest, FinanceCostOfEitherCar) {
    struct Row {
        float rate;
        double capital;
        int32_t days;
        float cost;
        const char* working;
    };
    const Row rows[] = {
        {6, 8000, 365, 480, "(8000 x 6%) x (365/365) = 480.00"},
        {6, 8000, 0, 0, "(8000 x 6%) x (0/365) = 0.00"},
        {6, 8000, 366, 480, "(8000 x 6%) x (365/365) = 480.00"},
        {4, 7000, 365, 280, "(7000 x 4%) x (365/365) = 280.00"},
        {5.5f, 7000, 200, 210.95891f, "(7000 x 5.5%) x (200/365) = 210.96"},
        {6, 12345.67, 100, 202.94252f,
         "(12345.67 x 6%) x (100/365) = 202.94"}, // 740.7402 x 100/365 = 202.942520...
        {0, 8000, 365, 0, ""},
        {-2, 8000, 365, 0, ""},
    };
    for (const Row& row : rows) {
        Car().setNumberDaysAvailable(row.days);
        Assumptions().setCCFinance(row.rate);
        Assumptions().setCOFinance(row.rate);
        Engine().setPurchaseCostTotal(row.capital);
        Car().setPurchaseCost(row.capital);
        Report().setCommCCEmployerFin("stale");
        Report().setCommCOEmployeeFin("stale");

        EXPECT_EQ(Engine().CCFinanceCost(), row.cost)
            << row.rate << "% of " << row.capital << ", " << row.days;
        EXPECT_EQ(Report().CommCCEmployerFin(), row.working) << row.rate << "% of " << row.capital;
        EXPECT_EQ(Engine().COFinanceCost(), row.cost)
            << row.rate << "% of " << row.capital << ", " << row.days;
        EXPECT_EQ(Report().CommCOEmployeeFin(), row.working) << row.rate << "% of " << row.capital;
    }
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join('\n').toStdString();
}

TEST_F(FinanceFiguresTest, AccessoriesEnterOnlyTheOwnCarsCapital) {
    Car().setNumberDaysAvailable(365);
    Car().setPurchaseCost(7000);
    Car().setAccessoryBeforePP(500);
    Car().setAccessoryAfterPP(250);
    Engine().setPurchaseCostTotal(7000);
    Assumptions().setCCFinance(4);
    Assumptions().setCOFinance(4);

    EXPECT_EQ(Engine().COFinanceCost(), 310);
    EXPECT_EQ(Report().CommCOEmployeeFin(), "(7750 x 4%) x (365/365) = 310.00");
    EXPECT_EQ(Engine().CCFinanceCost(), 280);
    EXPECT_EQ(Report().CommCCEmployerFin(), "(7000 x 4%) x (365/365) = 280.00");
}

// A cost beyond single precision overflows: one box titled 6, 0 returned, the working left as it was.
TEST_F(FinanceFiguresTest, FinanceCostOverflowShowsTheBoxAndGivesNothing) {
    Car().setNumberDaysAvailable(365);
    Assumptions().setCCFinance(6);
    Assumptions().setCOFinance(6);
    Engine().setPurchaseCostTotal(1e300);
    Car().setPurchaseCost(1e300);
    Report().setCommCCEmployerFin("before");
    Report().setCommCOEmployeeFin("before");

    EXPECT_EQ(Engine().CCFinanceCost(), 0);
    EXPECT_EQ(Engine().COFinanceCost(), 0);
    EXPECT_EQ(Report().CommCCEmployerFin(), "before");
    EXPECT_EQ(Report().CommCOEmployeeFin(), "before");
    ASSERT_EQ(boxes.Calls.size(), 2u);
    EXPECT_EQ(boxes.Calls[0].prompt, "Error occurred at property CCFinanceCost- Overflow");
    EXPECT_EQ(boxes.Calls[1].prompt, "Error occurred at property COFinanceCost- Overflow");
    for (const auto& call : boxes.Calls) {
        EXPECT_EQ(call.title, "6");
        EXPECT_EQ(call.icon, rt::ui::Icon::Critical);
        EXPECT_EQ(call.buttons, rt::ui::Buttons::OKOnly);
    }
}

// 300 a month over 365 days is 3599.9996; a registered employer reclaims r / (1 + r) of it, half of
// that while the car is also in private use. The rental and its VAT are money, 3600.00 and 536.17, and the
// figure is what they give as printed. The personal-use flag follows the private miles.
TEST_F(FinanceFiguresTest, ContractHireRental) {
    struct Row {
        bool registered;
        int32_t privateMiles;
        double figure;
        const char* working;
        bool personalUse;
    };
    const Row rows[] = {
        {false, 4000, 3599.9996054795, "", true},
        {false, 0, 3599.9996054795, "", false},
        {true, 0, 3063.83, "3600.00 - 536.17 = 3063.83", false},
        {true, 4000, 3331.915, "3600.00 - (536.17 / 2) = 3331.92", true},
    };
    ThreeYearHire();
    for (const Row& row : rows) {
        Customer().setVatRegistered(row.registered);
        Assumptions().setPrivateMiles(row.privateMiles);
        Assumptions().setCHPersonalUse(!row.personalUse);
        Report().setCommCCEmployerCH("stale");

        EXPECT_NEAR(Engine().ContractHire(), row.figure, 1e-9)
            << "registered " << row.registered << ", private miles " << row.privateMiles;
        EXPECT_EQ(Report().CommCCEmployerCH(), row.working) << "registered " << row.registered;
        EXPECT_EQ(Assumptions().CHPersonalUse(), row.personalUse) << "private miles " << row.privateMiles;
    }
}

TEST_F(FinanceFiguresTest, ContractHireNotChosenLeavesThePersonalUseFlag) {
    ThreeYearHire();
    Assumptions().setCHSelected(false);
    Assumptions().setBusinessMiles(12000);
    Assumptions().setPrivateMiles(0);
    Assumptions().setCHPersonalUse(true);
    Report().setCommCCEmployerCH("stale");

    EXPECT_EQ(Engine().ContractHire(), 0);
    EXPECT_EQ(Report().CommCCEmployerCH(), "");
    EXPECT_TRUE(Assumptions().CHPersonalUse());
    // The service and excess charges do not ask whether contract hire is chosen.
    EXPECT_NEAR(Engine().CHServiceCharge(), 719.9999210959, 1e-9);
    EXPECT_NEAR(Engine().CHExcessCharge(), 173.1751824818, 1e-9); // 520 x 365/1096
}

// The service charge has the whole VAT taken off, private use or not.
TEST_F(FinanceFiguresTest, ContractHireServiceCharge) {
    struct Row {
        double monthly;
        bool registered;
        bool personalUse;
        double figure;
        const char* working;
    };
    const Row rows[] = {
        {60, false, false, 719.9999210959, ""},
        {60, true, false, 612.77, "720.00 - 107.23 = 612.77"},
        {60, true, true, 612.77, "720.00 - 107.23 = 612.77"},
        {0, true, false, 0, ""},
        {-10, true, false, 0, ""},
    };
    ThreeYearHire();
    for (const Row& row : rows) {
        Assumptions().setCHServiceCharge(row.monthly);
        Customer().setVatRegistered(row.registered);
        Assumptions().setCHPersonalUse(row.personalUse);
        Report().setCommCCEmployerCHService("stale");

        EXPECT_NEAR(Engine().CHServiceCharge(), row.figure, 1e-9)
            << row.monthly << " a month, registered " << row.registered << ", personal use "
            << row.personalUse;
        EXPECT_EQ(Report().CommCCEmployerCHService(), row.working) << row.monthly << " a month";
    }
}

// 6000 excess miles over the contract's three years cost 5000 x 8p + 1000 x 12p = 520, split 0.83333 /
// 0.16667 between finance (433.3316) and service (86.6684), less VAT when registered (7/47 at 17.5 %; half
// of it on the finance part under private use), the year selected taking its 365 of the contract's 1,096
// days: 520 x 365/1096 = 173.18.
TEST_F(FinanceFiguresTest, ContractHireExcessMileage) {
    struct Row {
        bool registered;
        bool personalUse;
        double figure;
        double financePortion;
        double servicePortion;
        const char* working;
    };
    const Row rows[] = {
        {false, false, 173.1751824818, 144.3120748175, 28.8631076642,
         "(433.33 + 86.67) / 1096 x 365 = 173.18"},
        {false, true, 173.1751824818, 144.3120748175, 28.8631076642,
         "(433.33 + 86.67) / 1096 x 365 = 173.18"},
        {true, false, 147.3831340270, 122.8187870787, 24.5643469483,
         "((433.33 - 64.54) + (86.67 - 12.91)) / 1096 x 365 = 147.38"},
        {true, true, 158.1297778964, 133.5654309481, 24.5643469483,
         "((433.33 - 32.27) + (86.67 - 12.91)) / 1096 x 365 = 158.13"},
    };
    ThreeYearHire();
    for (const Row& row : rows) {
        Customer().setVatRegistered(row.registered);
        Assumptions().setCHPersonalUse(row.personalUse);

        EXPECT_NEAR(Engine().CHExcessCharge(), row.figure, 1e-9)
            << "registered " << row.registered << ", personal use " << row.personalUse;
        EXPECT_NEAR(Engine().CHFinancePortion(), row.financePortion, 1e-9) << "registered " << row.registered;
        EXPECT_NEAR(Engine().CHServicePortion(), row.servicePortion, 1e-9) << "registered " << row.registered;
        EXPECT_EQ(Report().CommCCEmployerCHExcess(), row.working) << "registered " << row.registered;
    }
}

// The split fractions are kept to five decimals; with no finance charge there is no split at all, and
// an excess then costs nothing though the working is still written.
TEST_F(FinanceFiguresTest, ExcessMileageSplit) {
    ThreeYearHire();
    Assumptions().setCHMonthlyCharge(100);
    Assumptions().setCHServiceCharge(50);
    // 100 / 150 and 50 / 150 kept as 0.66667 and 0.33333 of the period's 520, 365 of its 1,096 days this
    // year.
    EXPECT_NEAR(Engine().CHExcessCharge(), 173.175182482, 1e-8);   // 520 x 1.00000 x 365/1096
    EXPECT_NEAR(Engine().CHFinancePortion(), 115.450698905, 1e-8); // 346.6684 x 365/1096
    EXPECT_NEAR(Engine().CHServicePortion(), 57.724483577, 1e-8);  // 173.3316 x 365/1096

    Assumptions().setCHMonthlyCharge(0);
    Customer().setVatRegistered(true);
    EXPECT_EQ(Engine().CHExcessCharge(), 0);
    EXPECT_EQ(Engine().CHFinancePortion(), 0);
    EXPECT_EQ(Engine().CHServicePortion(), 0);
    EXPECT_EQ(Report().CommCCEmployerCHExcess(), "((0.00 - 0.00) + (0.00 - 0.00)) / 1096 x 365 = 0.00");
}

// No excess, or no contract mileage, clears the figure, its working and both portions.
TEST_F(FinanceFiguresTest, NoExcessMileageClearsThePortions) {
    struct Row {
        int32_t contractMiles;
        int32_t businessMiles;
        const char* what;
    };
    const Row rows[] = {
        {10000, 6000, "driven equal to the contract mileage"},
        {10000, 2000, "driven below the contract mileage"},
        {0, 8000, "no contract mileage"},
    };
    ThreeYearHire();
    for (const Row& row : rows) {
        Assumptions().setCHAnnualMileage(row.contractMiles);
        Assumptions().setBusinessMiles(row.businessMiles);
        Engine().setCHFinancePortion(1);
        Engine().setCHServicePortion(1);
        Report().setCommCCEmployerCHExcess("stale");

        EXPECT_EQ(Engine().CHExcessCharge(), 0) << row.what;
        EXPECT_EQ(Engine().CHFinancePortion(), 0) << row.what;
        EXPECT_EQ(Engine().CHServicePortion(), 0) << row.what;
        EXPECT_EQ(Report().CommCCEmployerCHExcess(), "") << row.what;
    }
}

// With no private miles the rental clears the personal-use flag, so the excess charge that follows takes
// the whole VAT off its finance part.
TEST_F(FinanceFiguresTest, RentalDecidesTheExcessChargesVatRelief) {
    ThreeYearHire();
    Customer().setVatRegistered(true);
    Assumptions().setBusinessMiles(12000);
    Assumptions().setPrivateMiles(0);
    Assumptions().setCHPersonalUse(true);

    Engine().ContractHire();
    EXPECT_NEAR(Engine().CHExcessCharge(), 147.3831340270, 1e-9);
}

// The mileage sum overflows as a whole number: the error goes to the caller, with no box, and the
// working and portions keep what they held.
TEST_F(FinanceFiguresTest, MileageOverflowRisesToTheCaller) {
    ThreeYearHire();
    Assumptions().setBusinessMiles(std::numeric_limits<int32_t>::max());
    Assumptions().setPrivateMiles(1);
    Engine().setCHFinancePortion(7);
    Report().setCommCCEmployerCHExcess("before");
    Report().setCommCOEmployeePCHExcess("before");

    EXPECT_EQ(test_support::RaisedError([&] { Engine().CHExcessCharge(); }), 6);
    EXPECT_EQ(test_support::RaisedError([&] { Engine().PCPExcessCharge(); }), 6);
    EXPECT_EQ(Engine().CHFinancePortion(), 7);
    EXPECT_EQ(Report().CommCCEmployerCHExcess(), "before");
    EXPECT_EQ(Report().CommCOEmployeePCHExcess(), "before");
    EXPECT_TRUE(boxes.Calls.empty());
}

// The employee's charge carries no VAT relief: 250 a month over 365 days.
TEST_F(FinanceFiguresTest, PersonalContractPurchaseCharge) {
    ThreeYearHire();
    Customer().setVatRegistered(true);
    EXPECT_NEAR(Engine().PersonalContractHire(), 2999.9996712329, 1e-9);
    EXPECT_EQ(Report().CommCOEmployeePCH(), "250 x 12 x (365/365) = 3,000.00");

    Assumptions().setPCPSelected(false);
    EXPECT_EQ(Engine().PersonalContractHire(), 0);
    EXPECT_EQ(Report().CommCOEmployeePCH(), "");
}

// Over the contract: 6000 excess miles (5000 at 8p, 1000 at 12p) or 3000 (all at 8p), the year taking its
// 365 of the contract's 1,096 days; no excess and no contract purchase give nothing.
TEST_F(FinanceFiguresTest, PersonalContractPurchaseExcessMileage) {
    struct Row {
        bool chosen;
        int32_t businessMiles;
        double figure;
        const char* working;
    };
    const Row rows[] = {
        {true, 8000, 173.1751824818, "(1,000.00 x 0.12 + 5000 x 0.08) / 1096 x 365 = 173.18"},
        {true, 7000, 79.9270072993, "(3,000.00 x 0.08) / 1096 x 365 = 79.93"},
        {true, 6000, 0, ""},
        {true, 5000, 0, ""},
        {false, 8000, 0, ""},
    };
    ThreeYearHire();
    Customer().setVatRegistered(true);
    for (const Row& row : rows) {
        Assumptions().setPCPSelected(row.chosen);
        Assumptions().setBusinessMiles(row.businessMiles);
        Report().setCommCOEmployeePCHExcess("stale");

        EXPECT_NEAR(Engine().PCPExcessCharge(), row.figure, 1e-9)
            << "chosen " << row.chosen << ", business miles " << row.businessMiles;
        EXPECT_EQ(Report().CommCOEmployeePCHExcess(), row.working) << "business miles " << row.businessMiles;
    }
}

// A contract's excess miles are the contract's, its leap day and all: a PCP of 24 months from 01/11/2019 to
// 31/10/2021 at 18,000 miles a year against 15,000 runs 2 x 3,000 = 6,000 miles over, 3,000 at 8p and
// 3,000 at 10p: 540.00 over the contract. Each tax year takes its days of the contract's 731: 2019/20 157
// (115.98), 2020/21 365 (269.63), 2021/22 209 (154.39), which add up to 540.00. The contract hire's excess
// charge counts its miles the same way (a rental of 300 and no service charge: all of it finance).
TEST_F(FinanceFiguresTest, ExcessMilesAreTheContracts) {
    SetPeriod(QDate(2019, 11, 1), QDate(2021, 10, 31));
    PcpOf15000MilesDriven18000();
    clsCusAssumptions& plan = Assumptions();
    plan.setCHSelected(true);
    plan.setCHMonthlyCharge(300);
    plan.setCHServiceCharge(0);
    plan.setCHAnnualMileage(15000);
    plan.setCHExcessFirstMiles(3000);
    plan.setCHExcessFirstPence(0.08);
    plan.setCHExcessSecondPence(0.10);
    const struct {
        int32_t year;
        int days;
        double figure;
        const char* pcp;
        const char* hire;
    } years[] = {
        {2019, 157, 540.0 * 157 / 731, "(3,000.00 x 0.1 + 3000 x 0.08) / 731 x 157 = 115.98",
         "(540.00 + 0.00) / 731 x 157 = 115.98"},
        {2020, 365, 540.0 * 365 / 731, "(3,000.00 x 0.1 + 3000 x 0.08) / 731 x 365 = 269.63",
         "(540.00 + 0.00) / 731 x 365 = 269.63"},
        {2021, 209, 540.0 * 209 / 731, "(3,000.00 x 0.1 + 3000 x 0.08) / 731 x 209 = 154.39",
         "(540.00 + 0.00) / 731 x 209 = 154.39"},
    };
    double total = 0;
    for (int16_t n = 1; n <= 3; ++n) {
        const auto& y = years[n - 1];
        ASSERT_EQ(SelectPosition(n), y.year);
        ASSERT_EQ(Car().DaysOfYearAvailable(), y.days);
        EXPECT_NEAR(Engine().PCPExcessCharge(), y.figure, 1e-9) << y.year;
        EXPECT_EQ(Report().CommCOEmployeePCHExcess(), y.pcp) << y.year;
        EXPECT_NEAR(Engine().CHExcessCharge(), y.figure, 1e-9) << y.year;
        EXPECT_EQ(Report().CommCCEmployerCHExcess(), y.hire) << y.year;
        total += Engine().PCPExcessCharge();
    }
    EXPECT_NEAR(total, 540, 1e-9);
    EXPECT_TRUE(boxes.Calls.empty());
}

// A contract's part year is counted over the length of the year it falls in: a PCP from 01/11/2019 to
// 30/04/2020 runs 182 days of a year with 29 February 2020 in it, 182/366 of a year, so at 15,000 miles a
// year it is allowed 7,459.02 miles and 18,000 driven a year come to 8,950.82, 1,491.80 over (not
// 182/365: 1,495.89). At 8p a mile 119.34 over the contract, of which 2019/20 takes 157 of its 182 days
// (102.95) and 2020/21 the other 25 (16.39).
TEST_F(FinanceFiguresTest, APartYearOfTheContractIsTakenOverItsYearsDays) {
    SetPeriod(QDate(2019, 11, 1), QDate(2020, 4, 30));
    PcpOf15000MilesDriven18000();
    const struct {
        int32_t year;
        int days;
        double figure;
        const char* working;
    } years[] = {
        {2019, 157, 3000.0 * 182 / 366 * 0.08 * 157 / 182, "(1,491.80 x 0.08) / 182 x 157 = 102.95"},
        {2020, 25, 3000.0 * 182 / 366 * 0.08 * 25 / 182, "(1,491.80 x 0.08) / 182 x 25 = 16.39"},
    };
    for (int16_t n = 1; n <= 2; ++n) {
        const auto& y = years[n - 1];
        ASSERT_EQ(SelectPosition(n), y.year);
        ASSERT_EQ(Car().DaysOfYearAvailable(), y.days);
        EXPECT_NEAR(Engine().PCPExcessCharge(), y.figure, 1e-9) << y.year;
        EXPECT_EQ(Report().CommCOEmployeePCHExcess(), y.working) << y.year;
    }
    EXPECT_TRUE(boxes.Calls.empty());
}

// Each figure belongs to the year selected when it is read: a part year of the period gets its days.
TEST_F(FinanceFiguresTest, PartYearOfThePeriod) {
    SetPeriod(QDate(2005, 10, 1), QDate(2007, 9, 30));
    Assumptions().setCHSelected(true);
    Assumptions().setCHMonthlyCharge(300);
    ASSERT_EQ(SelectPosition(1), 2005);
    ASSERT_EQ(Car().NumberDaysAvailable(), 187);            // 1 October 2005 to 5 April 2006
    EXPECT_NEAR(Engine().ContractHire(), 1844.38336, 1e-5); // 187 / 30.41667 = 6.147945 months of 300
    ASSERT_EQ(SelectPosition(2), 2006);
    EXPECT_NEAR(Engine().ContractHire(), 3599.99961, 1e-5); // 365 / 30.41667 = 11.999999 months
}

} // namespace

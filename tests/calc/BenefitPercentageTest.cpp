// The car-benefit percentage of the selected tax year. The CO2 rows are the tests' own, so that each
// band's rate tells which band was read; the mileage and engine-size percentages are the published
// 2001/02 and 2002/03 scale rules.

#include "tests/calc/EngineFixture.h"

#include "core/BenefitTable.h"
#include "core/Globals.h"
#include "core/PlanDatabase.h"
#include "runtime/db/Database.h"
#include "runtime/error/RuntimeError.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>

#include <cstdio>
#include <functional>
#include <optional>

namespace enginetest {
namespace {

// What a row sets on the car before the percentage is read.
struct CarSpec {
    QDate regDate = QDate(2005, 6, 1);
    QString fuel = QStringLiteral("Petrol");
    int co2 = 150;                     // as prepared for the table
    std::optional<int> co2Actual = {}; // as entered; the prepared figure when not given
    int16_t cc = 1600;
    bool noApprovedCo2 = false;
    bool noCC = false;
    int32_t ageDays = 0;
    int32_t businessMiles = 10000;
};

// Stored before each read, so that a year whose rules store nothing shows it.
constexpr double kPrevious = 99;

class BenefitPercentageTest : public EngineFixture {
protected:
    double PercentFor(int startYear, const CarSpec& given) {
        SelectTaxYear(startYear);
        Car().setRegDate(given.regDate);
        Car().setFuel(given.fuel);
        Car().setCO2Emission(given.co2);
        Car().setCO2EmissionActual(given.co2Actual.value_or(given.co2));
        Car().setCubicCapacity(given.cc);
        Car().setNoApprovedCo2(given.noApprovedCo2);
        Car().setNoCC(given.noCC);
        Car().setAgeDays(given.ageDays);
        Assumptions().setBusinessMiles(given.businessMiles);
        Engine().setPercentageCharge(kPrevious);
        return Engine().PercentageCharge();
    }
};

std::string Describe(int year, const CarSpec& s) {
    return QStringLiteral(
               "year %1, registered %2, %3, CO2 %4 (entered %5), %6 cc, no approved CO2 %7, no cc %8, "
               "age %9 days, %10 business miles")
        .arg(year)
        .arg(s.regDate.toString(Qt::ISODate), s.fuel)
        .arg(s.co2)
        .arg(s.co2Actual.value_or(s.co2))
        .arg(s.cc)
        .arg(s.noApprovedCo2)
        .arg(s.noCC)
        .arg(s.ageDays)
        .arg(s.businessMiles)
        .toStdString();
}

struct Row {
    int year;
    CarSpec car;
    double percent;
};

// 2001/02 (ICTA 1988 Sch 6 Part I as then in force): 35 % under 2,500 business miles, 25 % to 17,999, 15 %
// from 18,000; a quarter less for a car four years old or more at the end of the year (5 April 2002) by the
// calendar: one registered on 5 April 1998 is, one registered on 6 or 7 April 1998 is not. The age in days
// is set as the plan window sets it, counted to 6 April 2002.
TEST_F(BenefitPercentageTest, TaxYear2001GoesByBusinessMilesAndAge) {
    auto car = [](int32_t miles, QDate registered) {
        CarSpec s;
        s.businessMiles = miles;
        s.regDate = registered;
        s.ageDays = static_cast<int32_t>(registered.daysTo(QDate(2002, 4, 6)));
        return s;
    };
    const QDate young(2000, 6, 1);
    const QDate fourOnTheLastDay(1998, 4, 5);
    const Row rows[] = {
        {2001, car(2499, young), 35},
        {2001, car(2500, young), 25},
        {2001, car(10000, young), 25},
        {2001, car(17999, young), 25},
        {2001, car(18000, young), 15},
        {2001, car(2499, QDate(1998, 4, 7)), 35},
        {2001, car(2499, QDate(1998, 4, 6)), 35},
        {2001, car(2499, fourOnTheLastDay), 26.25},     // 35 x 0.75
        {2001, car(2500, fourOnTheLastDay), 18.75},     // 25 x 0.75
        {2001, car(18000, QDate(1997, 12, 31)), 11.25}, // 15 x 0.75
    };
    for (const Row& row : rows)
        EXPECT_EQ(PercentFor(row.year, row.car), row.percent) << Describe(row.year, row.car);
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join("\n").toStdString();
}

// A car without a CO2 figure goes by engine size, up to 1,400 / 1,401-2,000 / over 2,000 cc, with the
// year's percentages (ITEPA 2003 ss.140-142; EIM24950, EIM24975). Registered before 1998 (s.142, any fuel,
// no diesel supplement): 15/22/32 % to 2015/16, 16/27/37 % in 2016/17, 18/29/37 % in 2017/18, 20/31/37 %
// in 2018/19, 23/34/37 % in 2019/20, 24/35/37 % from 2020/21. Registered from 1998 without an approved
// figure (s.140): petrol 15/25/35 % to 2014/15, 15/25/37 % in 2015/16, then as s.142; diesel adds the
// supplement (3 %, 4 % from 2018/19) up to the year's top rate (35 % to 2014/15, 37 % after). A car
// without an engine size takes the top band of its kind.
TEST_F(BenefitPercentageTest, CarsWithoutAUsableCo2FigureGoByEngineSize) {
    for (const int year : {2005, 2008, 2010, 2014, 2015, 2016, 2017, 2018, 2019, 2020})
        SetBenefitBands(year, {{100, 15, 18}, {150, 25, 28}});
    SetBenefitBands(2016, {{0, 7, 9}, {150, 25, 28}});
    auto car = [](QDate reg, const char* fuel, int16_t cc, bool noApproved, bool noCC, int co2 = 0) {
        CarSpec s;
        s.regDate = reg;
        s.fuel = QString::fromLatin1(fuel);
        s.cc = cc;
        s.noApprovedCo2 = noApproved;
        s.noCC = noCC;
        s.co2 = co2;
        return s;
    };
    const QDate old(1997, 12, 31);
    const QDate recent(2005, 6, 1);
    const Row rows[] = {
        // Registered before 1998: the CO2 figure is ignored and any fuel goes by size.
        {2005, car(old, "Petrol", 1400, false, false, 150), 15},
        {2005, car(old, "Petrol", 1401, false, false, 150), 22},
        {2005, car(old, "Diesel", 2000, false, false, 150), 22},
        {2005, car(old, "Petrol", 2001, false, false, 150), 32},
        {2005, car(old, "LPG", 0, false, false, 150), 32},
        // A negative size is no recognised size: the top band.
        {2005, car(old, "Petrol", -1, false, false, 150), 32},
        {2008, car(QDate(1997, 6, 1), "Petrol", 1800, false, false), 22},
        {2015, car(old, "Diesel", 2500, false, false), 32},
        {2016, car(old, "Petrol", 1400, false, false), 16},
        {2016, car(old, "Diesel", 1800, false, false), 27},
        {2017, car(old, "Petrol", 1800, false, false), 29},
        {2018, car(old, "Diesel", 1400, false, false), 20},
        {2019, car(old, "Petrol", 1800, false, false), 34},
        {2020, car(old, "Petrol", 1400, false, false), 24},
        {2020, car(old, "Diesel", 2500, false, false), 37},
        // No approved CO2 figure.
        {2005, car(recent, "Diesel", 1600, true, false), 28},
        {2005, car(recent, "Diesel", 1400, true, false), 18},
        {2005, car(recent, "Diesel", 2001, true, false), 35},
        {2005, car(recent, "Petrol", 1600, true, false), 25},
        {2005, car(recent, "Petrol", 1400, true, false), 15},
        {2005, car(recent, "Petrol", 2001, true, false), 35},
        {2005, car(recent, "Diesel", 1600, true, true), 35},
        // The size table is for any car with a piston engine, whatever its fuel (s.140(2)).
        {2005, car(recent, "LPG", 1600, true, false), 25},
        {2005, car(recent, "LPG", 0, true, false), 35},
        {2005, car(recent, "Diesel", -5, true, false), 35},
        {2014, car(recent, "Petrol", 2500, true, false), 35},
        {2015, car(recent, "Petrol", 2500, true, false), 37},
        {2015, car(recent, "Diesel", 1800, true, false), 28},
        {2015, car(recent, "Petrol", 0, true, false), 37},
        {2016, car(recent, "Petrol", 1800, true, false), 27},
        {2016, car(recent, "Diesel", 1800, true, false), 30},
        {2017, car(recent, "Diesel", 1400, true, false), 21},
        {2018, car(recent, "Diesel", 1400, true, false), 24},
        {2018, car(recent, "Diesel", 1800, true, false), 35},
        {2019, car(recent, "Diesel", 1800, true, false), 37},
        {2020, car(recent, "Petrol", 1800, true, true), 37},
        // A CO2 figure of 0 with an approved figure, an electric car: to 2009/10 15 % less the 6 % reduction
        // for an electrically propelled car (ITEPA 2003 s.140(3) as then in force; SI 2001/1123 reg 4;
        // EIM24815), 9 %; then the table's rate for 0 (the year's top rate where the table has no band at
        // 0: 35 % in 2010/11, 37 % in 2015/16).
        {2005, car(recent, "Petrol", 1600, false, false), 9},
        {2008, car(recent, "Petrol", 1600, false, false), 9},
        {2010, car(recent, "Petrol", 1600, false, false), 35},
        {2015, car(recent, "Petrol", 1600, false, false), 37},
        {2016, car(recent, "Petrol", 1600, false, false), 7},
        // A diesel of 0 g/km is not propelled solely by diesel: no supplement (ITEPA 2003 s.141).
        {2016, car(recent, "Diesel", 1600, false, false), 7},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PercentFor(row.year, row.car), row.percent) << Describe(row.year, row.car);
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join("\n").toStdString();
}

TEST_F(BenefitPercentageTest, Co2FigureIsMatchedAgainstTheYearsBands) {
    // The 110 band carries the lowest rates of both columns, though it is not the lowest band.
    SetBenefitBands(
        2008, {{100, 15, 18}, {110, 12, 14}, {120, 16, 19}, {140, 18, 21}, {160, 20, 23}, {235, 35, 35}});
    SetBenefitBands(2009, {{100, 15, 18}, {200, 30, 33}, {300, 40, 40}});
    auto car = [](const char* fuel, int co2) {
        CarSpec s;
        s.fuel = QString::fromLatin1(fuel);
        s.co2 = co2;
        return s;
    };
    const Row rows[] = {
        {2008, car("Petrol", 99), 12},
        {2008, car("Diesel", 99), 14},
        {2008, car("Petrol", 1), 12},
        {2008, car("Petrol", 100), 15},
        {2008, car("Petrol", 119), 12},
        {2008, car("Petrol", 139), 16},
        {2008, car("Petrol", 140), 18},
        {2008, car("Diesel", 160), 23},
        // Another fuel is not propelled solely by diesel: no supplement (ITEPA 2003 s.141).
        {2008, car("petrol", 140), 18},
        {2008, car("LPG", 140), 18},
        {2008, car("Petrol", 250), 35},
        {2008, car("Petrol", 400), 35},
        // Above 265 g/km: the year's top rate, 35 % to 2014/15 (EIM24650). A negative figure is no figure:
        // the engine size decides, 25 % for 1,600 cc (ITEPA 2003 s.140(2)).
        {2008, car("Petrol", -5), 25},
        // The year's highest band is above 265, so it caps nothing below it.
        {2009, car("Petrol", 266), 35},
        {2009, car("Petrol", 265), 30},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PercentFor(row.year, row.car), row.percent) << Describe(row.year, row.car);
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join("\n").toStdString();
}

TEST_F(BenefitPercentageTest, EnteredFigureIsBandedFrom2010) {
    SetBenefitBands(
        2014, {{0, 1, 2}, {50, 5, 6}, {75, 9, 10}, {94, 13, 14}, {99, 14, 15}, {100, 15, 16}, {130, 19, 20}});
    SetBenefitBands(2012, {{50, 5, 6}, {75, 9, 10}, {130, 19, 20}});
    SetBenefitBands(2020, {{0, 2, 4},
                           {1, 3, 6},
                           {51, 5, 7},
                           {55, 8, 10},
                           {60, 9, 11},
                           {65, 10, 12},
                           {70, 11, 13},
                           {75, 12, 14},
                           {80, 13, 15},
                           {85, 14, 16},
                           {90, 15, 17},
                           {95, 16, 18},
                           {100, 20, 22},
                           {130, 25, 27}});
    auto entered = [](int actual) {
        CarSpec s;
        s.co2 = actual;
        return s;
    };
    const Row rows[] = {
        // 2010/11 to 2019/20: 50, 75, 94 or 99 for a figure up to 99.
        {2012, entered(51), 9},
        {2014, entered(0), 1}, // a zero-emission car: the row at 0
        {2014, entered(50), 5},
        {2014, entered(51), 9},
        {2014, entered(75), 9},
        {2014, entered(76), 13},
        {2014, entered(94), 13},
        {2014, entered(95), 14},
        {2014, entered(99), 14},
        {2014, entered(100), 15},
        // From 2020/21 the row at 1 g/km holds 1 to 50 g/km; 0 g/km keeps its own row.
        {2020, entered(1), 3},
        {2020, entered(49), 3},
        {2020, entered(50), 3},
        {2020, entered(53), 5},
        {2020, entered(55), 8},
        {2020, entered(74), 11},
        {2020, entered(99), 16},
        {2020, entered(100), 20},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PercentFor(row.year, row.car), row.percent) << Describe(row.year, row.car);
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join("\n").toStdString();
}

// A year past the last one whose rates are held is refused with a message naming it, whatever the table
// holds: never the last year's table with a point added for each year beyond it.
TEST_F(BenefitPercentageTest, YearsPastTheRecordsAreRefused) {
    SetBenefitBands(2022, {{50, 16, 20}, {130, 30, 34}});
    const auto db = Db();
    for (const int co2 : {0, 130, 300}) {
        try {
            core::BenefitTablePercentage(*db, 2022, true, co2);
            ADD_FAILURE() << co2 << " g/km in 2022/23 was not refused";
        } catch (const rt::RuntimeError& e) {
            EXPECT_EQ(e.Description(), "2022/23 is past 2021/22, the last tax year whose rates Torvane holds "
                                       "(2001/02 to 2021/22).")
                << co2 << " g/km";
        }
    }
}

TEST_F(BenefitPercentageTest, YearWithoutRowsBoxesAndGivesZero) {
    SetBenefitBands(2003, {});
    CarSpec car;
    EXPECT_EQ(PercentFor(2003, car), 0); // never the percentage of an earlier read
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].prompt,
              "Error occurred at property DeterminePercentageCharge- Invalid use of Null");
    EXPECT_EQ(boxes.Calls[0].title, "94");
    EXPECT_EQ(boxes.Calls[0].icon, rt::ui::Icon::Critical);

    // The engine-size rules settle such a year before the table is read.
    boxes.Calls.clear();
    car.co2 = 0;
    car.noApprovedCo2 = true;
    car.fuel = QStringLiteral("Diesel");
    EXPECT_EQ(PercentFor(2003, car), 28); // 25 % + the 3 % diesel supplement (EIM24950)
    EXPECT_TRUE(boxes.Calls.empty());
}

TEST_F(BenefitPercentageTest, PercentageFollowsTheSelectedYearOnEveryRead) {
    SetBenefitBands(2008, {{100, 15, 18}, {140, 18, 21}});
    SetBenefitBands(2009, {{100, 16, 19}, {140, 20, 23}});
    SetPeriod(QDate(2008, 4, 6), QDate(2010, 4, 5));
    Car().setRegDate(QDate(2005, 6, 1));
    Car().setFuel(QStringLiteral("Petrol"));
    Car().setCO2Emission(140);
    Car().setCO2EmissionActual(140);
    EXPECT_EQ(Engine().PercentageCharge(), 18);
    Car().setTaxYearSelector(2);
    EXPECT_EQ(Engine().PercentageCharge(), 20);
    Car().setFuel(QStringLiteral("Diesel"));
    EXPECT_EQ(Engine().PercentageCharge(), 23);
    // Past the period the last held year's rules: 2021/22, 140 g/km, 33 % and the 4 % diesel supplement
    // (HMRC 480 (2021) chapter 12).
    Car().setTaxYearSelector(3);
    EXPECT_EQ(Engine().PercentageCharge(), 37);
}

TEST_F(BenefitPercentageTest, ReadsReuseTheOpenDatabaseHandle) {
    SelectTaxYear(2008);
    Car().setRegDate(QDate(2005, 6, 1));
    Car().setCO2Emission(140);
    Engine().PercentageCharge();
    const int derivations = rt::db::Database::KeyDerivationCount();
    for (int i = 0; i < 20; ++i)
        Engine().PercentageCharge();
    EXPECT_EQ(rt::db::Database::KeyDerivationCount(), derivations);
}

// What the percentage reads of the table is kept for a report, and no change to the table is read past: a
// write through the program's own handle, a record set's edit, a write rolled back, another running copy
// of the program (whose dated fixes write each year from 2018/19 as published), a file put in place of the
// plan database (a restore) and another plan database chosen each show at the very next read.
// 2019/20, 120 g/km, petrol: 28 % (ITEPA 2003 s.139 as amended for 2019/20 by FA 2016 s.8; HMRC 480
// (2019) chapter 12). The other figures are the test's own, written into the row that a car of 120 g/km
// reads.
TEST_F(BenefitPercentageTest, EveryChangeToTheTableIsReadAtTheNextRead) {
    const QString kRow = QStringLiteral("UPDATE tblPostBenefit SET TaxPetrol = ? WHERE YearStart = 2019 "
                                        "AND Co2 = 120");
    CarSpec car;
    car.co2 = 120;
    // A copy of the plan database whose row holds percent.
    const auto copyHolding = [&](const QString& name, int percent) {
        const QString copy = QFileInfo(gDatabasePath).absolutePath() + QLatin1Char('/') + name;
        EXPECT_TRUE(QFile::copy(gDatabasePath, copy));
        rt::db::Database::Open(copy, core::DatabasePassword())->Execute(kRow, {percent});
        rt::db::Database::ReleaseFile(copy);
        return copy;
    };
    struct Change {
        const char* what;
        std::function<void()> make;
        double percent;
    };
    const Change changes[] = {
        {"the table as published", [] {}, 28},
        {"a write through the program's handle", [&] { Db()->Execute(kRow, {41}); }, 41},
        {"a record set's edit",
         [&] {
             auto rs =
                 Db()->OpenRecordset(QStringLiteral("SELECT * FROM tblPostBenefit WHERE YearStart = 2019 "
                                                    "AND Co2 = 120"),
                                     rt::db::RecordsetType::Dynaset);
             rs->Edit();
             rs->Fields(QStringLiteral("TaxPetrol")).SetValue(42);
             rs->Update();
         },
         42},
        {"a write read before it was rolled back",
         [&] {
             auto db = Db();
             rt::db::Transaction transaction(*db);
             db->Execute(kRow, {43});
             EXPECT_EQ(PercentFor(2019, car), 43) << "the write under way";
         },
         42},
        {"another running copy of the program",
         [] {
             QProcess other;
             other.start(QStringLiteral(TORVANE_PLAN_COPY), {gDatabasePath, QStringLiteral("cleanup")});
             ASSERT_TRUE(other.waitForFinished(-1));
             ASSERT_EQ(other.exitCode(), 0) << other.readAllStandardError().toStdString();
         },
         28},
        {"a file put in place of the plan database",
         [&] {
             const QString restored = copyHolding(QStringLiteral("restored.mdb"), 44);
             ASSERT_EQ(::rename(QFile::encodeName(restored).constData(),
                                QFile::encodeName(gDatabasePath).constData()),
                       0);
         },
         44},
        {"another plan database chosen",
         [&] { gDatabasePath = copyHolding(QStringLiteral("other.mdb"), 45); }, 45},
    };
    const QString chosen = gDatabasePath;
    for (const Change& change : changes) {
        // Read twice, so that what the first read took is what the second finds kept.
        PercentFor(2019, car);
        change.make();
        EXPECT_EQ(PercentFor(2019, car), change.percent) << change.what;
        EXPECT_EQ(PercentFor(2019, car), change.percent) << change.what << ", read again";
    }
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join(QLatin1Char('\n')).toStdString();
    rt::db::Database::ReleaseFile(gDatabasePath);
    gDatabasePath = chosen;
}

} // namespace
} // namespace enginetest

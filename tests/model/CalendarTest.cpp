// The car's tax-year calendar: year selection over the tax-year table, the period's day count
// written to the engine, the calendar's key, and the day ratios.

#include "YearRulesFixture.h"

#include "calc/clsCalculations.h"
#include "model/clsCustomer.h"
#include "model/clsQuote.h"
#include "model/clsTVN.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/ui/MessageBox.h"
#include "tests/support/RaisedError.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using yearrules_test::D;

namespace {

class CalendarTest : public yearrules_test::TaxYearTableTest {
protected:
    void SetUp() override {
        TaxYearTableTest::SetUp();
        plan_ = std::make_unique<clsTVN>();
        ASSERT_TRUE(boxes_.Calls.empty()) << boxes_.Calls.front().prompt.toStdString();
    }
    void TearDown() override {
        plan_.reset();
        TaxYearTableTest::TearDown();
    }

    clsVehicle& Car() { return plan_->Customer().Quote().Vehicle(); }
    int32_t TotalDays() { return plan_->Calculations().TotalNumberofDays(); }

    void SetPeriod(const QDate& from, const QDate& to) {
        Car().setCarAvailableFrom(from);
        Car().setCarAvailableTo(to);
    }

    // (start year, days) of the positions 1, 2, ... until the first position past the period.
    std::vector<std::pair<int32_t, int32_t>> Years(int positions) {
        std::vector<std::pair<int32_t, int32_t>> years;
        for (int n = 1; n <= positions; ++n) {
            Car().setTaxYearSelector(static_cast<int16_t>(n));
            const int32_t year = Car().FromTaxYear();
            years.emplace_back(year, Car().NumberDaysAvailable());
        }
        Car().setTaxYearSelector(1);
        return years;
    }

    rt::ui::RecordingMessageBoxService boxes_;
    std::unique_ptr<clsTVN> plan_;
};

// Periods of review split into UK tax years (6 April to 5 April). Day counts are whole days, both
// ends counted; a whole leap tax year counts its 366 days (ITEPA 2003 s.143 counts the days of the year);
// the period's total leaves out each 29 February that follows its first day.
TEST_F(CalendarTest, SplitsThePeriodIntoTaxYears) {
    struct Row {
        QDate from, to;
        std::vector<std::pair<int32_t, int32_t>> years; // positions 1.. ; the last one past the period
        int32_t totalDays;
        const char* workings;
    };
    const Row rows[] = {
        {D(6, 4, 2012),
         D(5, 4, 2015),
         {{2012, 365}, {2013, 365}, {2014, 365}, {0, 0}},
         1095,
         "three whole years"},
        {D(6, 4, 2011),
         D(5, 4, 2012),
         {{2011, 366}, {0, 0}},
         365,
         "366 days; 29/02/2012 left out of the total"},
        {D(1, 7, 2010),
         D(30, 9, 2012),
         {{2010, 279}, {2011, 366}, {2012, 178}, {0, 0}},
         822,
         "279 + 366 + 178; total 823 - 29/02/2012"},
        {D(29, 2, 2012), D(31, 12, 2012), {{2011, 37}, {2012, 270}, {0, 0}}, 307, "starts on 29/02: kept"},
        {D(28, 2, 2012), D(31, 12, 2012), {{2011, 38}, {2012, 270}, {0, 0}}, 307, "308 - 29/02/2012"},
        {D(1, 7, 2012), D(30, 9, 2012), {{2012, 92}, {0, 0}}, 92, "within one tax year"},
        {D(1, 1, 2004), D(29, 2, 2004), {{2003, 60}, {0, 0}}, 59, "ends on 29/02: left out"},
        {D(5, 4, 2001), D(5, 4, 2003), {{0, 0}, {0, 0}}, 731, "starts before the table: no years"},
        {D(6, 4, 2020), D(6, 4, 2022), {{0, 0}, {0, 0}}, 731, "ends after the table: no years"},
    };
    for (const Row& row : rows) {
        SetPeriod(row.from, row.to);
        const auto years = Years(static_cast<int>(row.years.size()));
        const QString period = row.from.toString(Qt::ISODate) + " to " + row.to.toString(Qt::ISODate);
        EXPECT_EQ(years, row.years) << period.toStdString() << " (" << row.workings << ")";
        EXPECT_EQ(TotalDays(), row.totalDays) << period.toStdString() << " (" << row.workings << ")";
    }
    EXPECT_TRUE(boxes_.Calls.empty());
}

// A part year is apportioned over the days of its own tax year, 366 in one holding 29 February (ITEPA
// 2003 s.143 counts the days in the year; HMRC's own example divides by 366); a whole year stays whole.
// Amounts spread over the period and the Summary's annual rates go by the days the year columns count,
// each scaled to a year of 365: 6 October 2015 to 5 April 2018 is 183 of 366 days, then two whole years,
// so 182.5 + 365 + 365 = 912.5 days, two and a half years (today's total of 912 leaves 29 February out
// while the first column counts it).
TEST_F(CalendarTest, ALeapTaxYearIsApportionedOverItsOwnDays) {
    struct Row {
        QDate from, to;
        int16_t position;
        int32_t days, yearDays;
        double on365Basis, periodOn365Basis;
    };
    const Row rows[] = {
        {D(6, 10, 2015), D(5, 4, 2018), 1, 183, 366, 182.5, 912.5},
        {D(6, 10, 2015), D(5, 4, 2018), 2, 365, 365, 365, 912.5},
        {D(6, 4, 2015), D(5, 4, 2016), 1, 366, 366, 365, 365},  // a whole leap year is one year
        {D(6, 4, 2014), D(5, 4, 2017), 2, 366, 366, 365, 1095}, // three whole years
        {D(6, 10, 2016), D(5, 4, 2017), 1, 182, 365, 182, 182}, // no leap year: as before
        {D(1, 1, 2004), D(29, 2, 2004), 1, 60, 366, 60 * 365.0 / 366, 60 * 365.0 / 366},
    };
    for (const Row& row : rows) {
        SetPeriod(row.from, row.to);
        Car().setTaxYearSelector(row.position);
        ASSERT_GT(Car().FromTaxYear(), 0);
        const std::string period = (row.from.toString(Qt::ISODate) + " to " + row.to.toString(Qt::ISODate) +
                                    " position " + QString::number(row.position))
                                       .toStdString();
        EXPECT_EQ(Car().NumberDaysAvailable(), row.days) << period;
        EXPECT_EQ(Car().DaysInTaxYear(), row.yearDays) << period;
        EXPECT_DOUBLE_EQ(Car().DaysOn365Basis(), row.on365Basis) << period;
        EXPECT_DOUBLE_EQ(Car().PeriodDaysOn365Basis(), row.periodOn365Basis) << period;
    }
    // Past the period a year has no days, of a year of 365.
    Car().setTaxYearSelector(4);
    EXPECT_EQ(Car().FromTaxYear(), 0);
    EXPECT_EQ(Car().DaysInTaxYear(), 365);
    EXPECT_EQ(Car().DaysOn365Basis(), 0);
    EXPECT_TRUE(boxes_.Calls.empty());
}

TEST_F(CalendarTest, SelectorKeepsThePositionLessOne) {
    Car().setTaxYearSelector(3);
    EXPECT_EQ(Car().TaxYearSelector(), 2);
}

// A position outside the calendar cannot be read: the box names the error, and the car keeps the
// year it last selected.
TEST_F(CalendarTest, PositionOutsideTheCalendarShowsTheErrorAndKeepsTheLastYear) {
    SetPeriod(D(6, 4, 2012), D(5, 4, 2015));
    Car().setTaxYearSelector(2);
    ASSERT_EQ(Car().FromTaxYear(), 2013);

    for (const int16_t position : {int16_t(0), int16_t(22)}) {
        boxes_.Calls.clear();
        Car().setTaxYearSelector(position);
        EXPECT_EQ(Car().FromTaxYear(), 2013) << "position " << position;
        EXPECT_EQ(Car().NumberDaysAvailable(), 365) << "position " << position;
        ASSERT_EQ(boxes_.Calls.size(), 1u) << "position " << position;
        EXPECT_EQ(boxes_.Calls[0].prompt,
                  "Error occurred at property SelectTaxYear - (9 ) Subscript out of range");
        EXPECT_EQ(boxes_.Calls[0].title, "9");
        EXPECT_EQ(boxes_.Calls[0].icon, rt::ui::Icon::Critical);
        EXPECT_EQ(boxes_.Calls[0].buttons, rt::ui::Buttons::OKOnly);
    }
}

// The calendar is built once per period: a later change to the table is not seen until the period
// changes, which proves the second read did not query it.
TEST_F(CalendarTest, BuildsOncePerPeriod) {
    SetPeriod(D(6, 4, 2012), D(5, 4, 2015));
    Car().setTaxYearSelector(2);
    ASSERT_EQ(Car().FromTaxYear(), 2013);

    core::OpenPlanDatabase()->Execute(QStringLiteral("DELETE FROM tblTaxYears WHERE TaxYear = 2013"));
    EXPECT_EQ(Car().FromTaxYear(), 2013);
    EXPECT_EQ(Car().NumberDaysAvailable(), 365);

    Car().setCarAvailableTo(D(5, 4, 2016)); // a new period: rebuilt from the table as it is now
    EXPECT_EQ(Car().FromTaxYear(), 2014);
    EXPECT_TRUE(boxes_.Calls.empty());
}

// A rebuild that fails is reported and leaves nothing cached under the new period: the next
// selection builds it again, and the calendar of the earlier period is still sound.
TEST_F(CalendarTest, FailedRebuildIsNotCached) {
    SetPeriod(D(6, 4, 2012), D(5, 4, 2015));
    ASSERT_EQ(Car().FromTaxYear(), 2012);
    const QString builtKey = Car().TaxYearFilter;

    const auto db = core::OpenPlanDatabase();
    db->Execute(QStringLiteral("ALTER TABLE tblTaxYears RENAME TO tblTaxYearsAside"));
    SetPeriod(D(1, 7, 2010), D(30, 9, 2012));
    Car().setTaxYearSelector(2);
    EXPECT_EQ(Car().FromTaxYear(), 2012) << "keeps the year it held";
    ASSERT_EQ(boxes_.Calls.size(), 1u);
    EXPECT_TRUE(boxes_.Calls[0].prompt.startsWith("Error occurred at property SelectTaxYear - ("))
        << boxes_.Calls[0].prompt.toStdString();
    EXPECT_EQ(Car().TaxYearFilter.toStdString(), builtKey.toStdString());

    // Back on the earlier period the earlier calendar answers, untouched by the failed build.
    SetPeriod(D(6, 4, 2012), D(5, 4, 2015));
    EXPECT_EQ(Car().FromTaxYear(), 2013);
    EXPECT_EQ(TotalDays(), 1095);

    db->Execute(QStringLiteral("ALTER TABLE tblTaxYearsAside RENAME TO tblTaxYears"));
    SetPeriod(D(1, 7, 2010), D(30, 9, 2012));
    EXPECT_EQ(Car().FromTaxYear(), 2011);
    EXPECT_EQ(Car().NumberDaysAvailable(), 366); // 2011/12 holds 29 February 2012
    EXPECT_EQ(TotalDays(), 822);
    EXPECT_EQ(boxes_.Calls.size(), 1u);
}

// Day ratios: first and last years by their days, whole years between at 365, over the total.
TEST_F(CalendarTest, DayRatios) {
    struct Row {
        QDate regDate, from, to;
        int16_t position;
        double ofOwnedPeriod, ofWhole;
        const char* workings;
    };
    const Row rows[] = {
        {D(1, 1, 2010), D(1, 7, 2010), D(30, 9, 2012), 0, 279.0 / 822, 95.0 / 1003,
         "279 | 95 of 95+365+365+178"},
        {D(1, 1, 2010), D(1, 7, 2010), D(30, 9, 2012), 1, 365.0 / 822, 365.0 / 1003, "whole year"},
        {D(1, 1, 2010), D(1, 7, 2010), D(30, 9, 2012), 2, 178.0 / 822, 365.0 / 1003, "last | whole"},
        {D(1, 1, 2010), D(1, 7, 2010), D(30, 9, 2012), 3, 365.0 / 822, 178.0 / 1003, "past the end | last"},
        {D(1, 7, 2012), D(1, 7, 2012), D(30, 9, 2012), 0, 1.0, 1.0, "within one tax year"},
        {D(6, 4, 2011), D(6, 4, 2011), D(5, 4, 2012), 0, 1.0, 1.0, "366-day year capped at 365 over itself"},
    };
    for (const Row& row : rows) {
        Car().setRegDate(row.regDate);
        SetPeriod(row.from, row.to);
        EXPECT_DOUBLE_EQ(Car().DaysVehicleHeldInYearAsRatioOfCCOwnedPeriod(row.position), row.ofOwnedPeriod)
            << "position " << row.position << " (" << row.workings << ")";
        EXPECT_DOUBLE_EQ(Car().DaysVehicleHeldInYearAsRatioOfWhole(row.position), row.ofWhole)
            << "position " << row.position << " (" << row.workings << ")";
    }
}

TEST_F(CalendarTest, RatioOfTimeCarPreviouslyEmployeeOwned) {
    Car().setNetBookValueDate(D(6, 4, 2010));
    SetPeriod(D(6, 4, 2012), D(5, 4, 2014));
    EXPECT_DOUBLE_EQ(Car().RatioOfTimeCarPreviouslyEmployeeOwned(), 731.0 / 1460);

    // No time to share it over: the division fails to the caller rather than giving inf or NaN.
    Car().setNetBookValueDate(D(1, 1, 2012));
    SetPeriod(D(6, 4, 2012), D(1, 1, 2012));
    EXPECT_EQ(test_support::RaisedError([&] { Car().RatioOfTimeCarPreviouslyEmployeeOwned(); }),
              rt::errDivisionByZero);
}

} // namespace

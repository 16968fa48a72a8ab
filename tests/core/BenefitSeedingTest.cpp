#include "core/BenefitSeeding.h"
#include "core/DatabaseFixes.h"

#include "runtime/db/Database.h"
#include "runtime/ui/MessageBox.h"
#include "tests/core/DbContent.h"
#include "tests/support/PlanDbFixture.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using test_support::Rows;

// The benefit row of a year and band as "YearID|TaxPetrol|TaxDiesel"; "" when there is none, the
// count of rows when there are several.
QString Band(rt::db::Database& db, int year, int co2) {
    const QStringList rows = Rows(db,
                                  "SELECT YearID, TaxPetrol, TaxDiesel FROM tblPostBenefit "
                                  "WHERE YearStart = ? AND YearEnd = ? AND Co2 = ?",
                                  {year, year + 1, co2});
    return rows.size() <= 1 ? rows.value(0) : QStringLiteral("<%1 rows>").arg(rows.size());
}

int YearRows(rt::db::Database& db, int year) {
    return Rows(db, "SELECT Count(*) FROM tblPostBenefit WHERE YearStart = ?", {year}).value(0).toInt();
}

struct Spot {
    int year, co2;
    const char* row; // "YearID|TaxPetrol|TaxDiesel", "" for no row
};

void ExpectSpots(rt::db::Database& db, const std::vector<Spot>& spots, const char* context) {
    for (const Spot& s : spots)
        EXPECT_EQ(Band(db, s.year, s.co2), QString(s.row))
            << context << ": " << s.year << " at " << s.co2 << " g/km";
}

class BenefitTableTest : public ::testing::Test {
protected:
    void SetUp() override { db = file.Open(); }

    test_support::PlanDbFixture file;
    std::unique_ptr<rt::db::Database> db;
    rt::ui::RecordingMessageBoxService boxes;
};

// A fresh file holds 2002/03 to 2004/05 (HMRC's graduated tables: 15 % at 165, 155 and 145 g/km). The
// years 2005 to 2011 are copies of 2004/05 moved down 5 g/km a year from 2005 and from 2010, with the
// 2008/09 lower band at 120 and 135 g/km; 2012 to 2021 are the published tables of those years.
TEST_F(BenefitTableTest, FreshDatabaseHoldsEveryYearsBands) {
    ASSERT_TRUE(core::RunDatedFixes(*db));
    ExpectSpots(*db,
                {
                    {2004, 145, "43|15|18"},   {2005, 140, "143|15|18"},  {2005, 240, "163|35|35"},
                    {2007, 140, "343|15|18"},  {2008, 120, "442|10|13"},  {2008, 125, "440|15|18"},
                    {2008, 130, "441|15|18"},  {2008, 135, "443|15|18"},  {2008, 140, "444|16|19"},
                    {2008, 235, "463|35|35"},  {2008, 240, ""},           {2009, 120, "542|10|13"},
                    {2009, 125, "540|15|18"},  {2009, 135, "543|15|18"},  {2010, 50, "1002|5|5"},
                    {2010, 75, "636|5|8"},     {2010, 94, "1003|10|13"},  {2010, 99, "637|10|13"},
                    {2010, 115, "641|10|13"},  {2010, 120, "642|10|13"},  {2010, 125, "640|15|18"},
                    {2010, 130, "643|15|18"},  {2010, 135, "644|16|19"},  {2011, 50, "1004|5|5"},
                    {2011, 120, "742|10|13"},  {2011, 125, "743|15|18"},  {2011, 130, "744|16|19"},
                    {2011, 225, "763|35|35"},  {2012, 0, "799|0|0"},      {2012, 94, "1007|10|13"},
                    {2012, 99, "801|10|13"},   {2012, 100, "802|11|14"},  {2012, 205, "823|32|35"},
                    {2012, 215, "825|34|35"},  {2012, 240, "830|35|35"},  {2013, 50, "1008|5|5"},
                    {2013, 94, "902|10|13"},   {2013, 99, "904|11|14"},   {2013, 200, "925|32|35"},
                    {2013, 215, "928|35|35"},  {2014, 94, "936|11|14"},   {2014, 195, "958|32|35"},
                    {2014, 240, "967|35|35"},  {2015, 0, "968|5|8"},      {2015, 195, "992|34|37"},
                    {2015, 240, "1001|37|37"}, {2016, 100, "1016|17|20"}, {2016, 190, "1034|35|37"},
                    {2016, 240, "1044|37|37"}, {2017, 175, "1065|34|37"}, {2017, 240, "1078|37|37"},
                    {2018, 51, "1078|16|19"},  {2018, 165, "1094|34|37"}, {2018, 230, "1107|37|37"},
                    {2019, 160, "1124|36|37"}, {2019, 165, "1125|37|37"}, {2020, 0, "1139|2|5"},
                    {2020, 55, "1141|16|19"},  {2020, 145, "1159|34|37"}, {2021, 0, "1175|2|2"},
                    {2021, 155, "1197|36|36"}, {2021, 160, "1198|37|37"}, {2021, 230, "1212|37|37"},
                },
                "fresh");
    const std::pair<int, int> counts[] = {{2002, 21}, {2004, 21}, {2005, 21}, {2007, 21}, {2008, 24},
                                          {2009, 24}, {2010, 31}, {2011, 30}, {2012, 34}, {2013, 35},
                                          {2014, 35}, {2015, 35}, {2016, 34}, {2017, 34}, {2018, 31},
                                          {2019, 31}, {2020, 38}, {2021, 38}, {2022, 0}};
    for (const auto& [year, rows] : counts)
        EXPECT_EQ(YearRows(*db, year), rows) << year;
}

// What a later run does with rows added, changed or removed by other means, and with tables that
// came from earlier releases.
TEST_F(BenefitTableTest, LaterRunsRefreshSomeYearsAndLeaveOthers) {
    struct Case {
        const char* name;
        const char* beforeFirstRun;
        const char* beforeSecondRun;
        std::vector<Spot> expected;
        std::vector<std::pair<int, int>> yearRows;
    };
    const Case cases[] = {
        {"extra 2016 row stays",
         "",
         "INSERT INTO tblPostBenefit VALUES (9001, 2016, 2017, 52, 1, 1)",
         {{2016, 52, "9001|1|1"}},
         {{2016, 35}}},
        {"extra 2018 row goes",
         "",
         "INSERT INTO tblPostBenefit VALUES (9002, 2018, 2019, 52, 1, 1)",
         {{2018, 52, ""}, {2018, 51, "1078|16|19"}},
         {{2018, 31}}},
        {"changed 2019 and 2017 rows restored",
         "",
         "UPDATE tblPostBenefit SET TaxPetrol = 99 WHERE YearStart = 2019 AND Co2 = 100;"
         "UPDATE tblPostBenefit SET TaxDiesel = 1 WHERE YearStart = 2017 AND Co2 = 0",
         {{2019, 100, "1112|24|27"}, {2017, 0, "1045|9|12"}},
         {}},
        {"missing 2016 and 2020 rows restored",
         "",
         "DELETE FROM tblPostBenefit WHERE YearStart IN (2016, 2020) AND Co2 = 100",
         {{2016, 100, "1016|17|20"}, {2020, 100, "1150|25|28"}},
         {{2016, 34}, {2020, 38}}},
        {"2014 and 2021 written only when missing",
         "",
         "DELETE FROM tblPostBenefit WHERE YearStart IN (2014, 2021) AND Co2 = 100;"
         "UPDATE tblPostBenefit SET TaxPetrol = 1 WHERE YearStart = 2014 AND Co2 = 105",
         {{2014, 100, ""}, {2014, 105, "940|1|17"}, {2021, 100, ""}},
         {{2014, 34}, {2021, 37}}},
        {"50 and 94 g/km of 2010 to 2012 written again",
         "",
         "DELETE FROM tblPostBenefit WHERE YearStart = 2011 AND Co2 = 50;"
         "UPDATE tblPostBenefit SET TaxPetrol = 1 WHERE YearStart = 2012 AND Co2 = 94;"
         "DELETE FROM tblPostBenefit WHERE YearStart = 2011 AND Co2 = 75",
         {{2011, 50, "1004|5|5"}, {2012, 94, "1007|10|13"}, {2011, 75, ""}},
         {}},
        {"listed rows of 2013 to 2015 written again",
         "",
         "DELETE FROM tblPostBenefit WHERE YearStart = 2013 AND Co2 IN (95, 100);"
         "UPDATE tblPostBenefit SET TaxPetrol = 1 WHERE YearStart = 2015 AND Co2 = 0",
         {{2013, 95, "903|11|14"}, {2013, 100, ""}, {2015, 0, "968|5|8"}},
         {{2013, 34}}},
        {"2012 with rows of its own is not extended",
         "INSERT INTO tblPostBenefit VALUES (9003, 2012, 2013, 150, 21, 24)",
         "",
         {{2012, 150, "9003|21|24"},
          {2012, 99, ""},
          {2012, 0, "799|0|0"},
          {2012, 50, "1006|5|5"},
          {2012, 75, "800|5|8"},
          {2012, 94, "1007|10|13"},
          {2008, 125, ""}},
         {{2012, 5}}},
        {"2013 of an earlier release rewritten by row number",
         "INSERT INTO tblPostBenefit VALUES (900, 2013, 2014, 0, 1, 1), (902, 2013, 2014, 99, 11, 14),"
         "(905, 2013, 2014, 100, 12, 15), (929, 2013, 2014, 220, 30, 30)",
         "",
         {{2013, 0, "900|1|1"},
          {2013, 50, "1008|5|5"},
          {2013, 75, ""},
          {2013, 94, "902|10|13"},
          {2013, 95, "903|11|14"},
          {2013, 99, "904|11|14"},
          {2013, 150, "915|22|25"},
          {2013, 220, "929|35|35"},
          {2013, 240, "933|35|35"}},
         {{2013, 34}}},
    };
    for (const Case& c : cases) {
        test_support::PlanDbFixture fresh;
        auto file = fresh.Open();
        file->ExecuteScript(c.beforeFirstRun);
        ASSERT_TRUE(core::RunDatedFixes(*file)) << c.name;
        file->ExecuteScript(c.beforeSecondRun);
        ASSERT_TRUE(core::RunDatedFixes(*file)) << c.name;
        ExpectSpots(*file, c.expected, c.name);
        for (const auto& [year, rows] : c.yearRows)
            EXPECT_EQ(YearRows(*file, year), rows) << c.name << ": rows of " << year;

        const QStringList settled = test_support::Content(*file);
        ASSERT_TRUE(core::RunDatedFixes(*file)) << c.name;
        EXPECT_EQ(test_support::Content(*file), settled) << c.name << ": a third run changed something";
    }
    EXPECT_TRUE(boxes.Calls.empty());
}

TEST_F(BenefitTableTest, CopyingNeedsAnEmptyYearAndRowsInTheYearBefore) {
    const QStringList before = test_support::Content(*db);
    core::CopyBenefitYear(*db, 2031, -5); // 2030 has no rows
    core::CopyBenefitYear(*db, 2004, -5); // 2004 has rows already
    EXPECT_EQ(test_support::Content(*db), before);
}

} // namespace

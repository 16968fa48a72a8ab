#include "core/DatabaseFixes.h"
#include "core/Globals.h"
#include "core/modMain_Database.h"

#include "core/TaxYearRates.h"
#include "runtime/db/Database.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/ui/MessageBox.h"
#include "tests/core/DbContent.h"
#include "tests/support/PlanDbFixture.h"
#include "tests/support/RawDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>

namespace {

using test_support::Content;
using test_support::Rows;

class DatedFixesTest : public ::testing::Test {
protected:
    // Opened on first use, so that a test may first make an older file with the fixture.
    rt::db::Database& Db() {
        if (!db_) {
            db_ = file.Open();
            test_support::LetTriggersRun(*db_); // the failures below are made by triggers
        }
        return *db_;
    }
    QStringList Query(const QString& sql) { return Rows(Db(), sql); }
    QString One(const QString& sql) {
        const QStringList rows = Query(sql);
        return rows.size() == 1 ? rows.front() : QStringLiteral("<%1 rows>").arg(rows.size());
    }
    bool Run() { return core::RunDatedFixes(Db()); }
    QStringList Prompts() const {
        QStringList out;
        for (const auto& call : boxes.Calls)
            out << call.prompt;
        return out;
    }

    test_support::PlanDbFixture file;
    rt::ui::RecordingMessageBoxService boxes;

private:
    std::unique_ptr<rt::db::Database> db_;
};

QStringList TaxYearRows(int from, int to) {
    QStringList rows;
    for (int n = from; n <= to; ++n)
        rows << QStringLiteral("%1 %2-04-06 %3-04-05 %2").arg(n).arg(2000 + n).arg(2001 + n);
    return rows;
}

const char* kTaxYears =
    "SELECT printf('%d %s %s %d', TaxYearID, TaxFromYear, TaxToYear, TaxYear) FROM tblTaxYears "
    "ORDER BY TaxYearID, rowid";

// The plan window offers the years of tblTaxYears, and earlier releases sharing the file read each year's
// rows of tblPostBenefit: a fresh file holds both for every tax year with a record, so a year added to
// core/TaxYearRates is offered, and a record added without its benefit rows fails here.
TEST_F(DatedFixesTest, FreshDatabaseHoldsEveryTaxYearWithARecordAndASecondRunChangesNothing) {
    using core::rates::kFirstYear;
    using core::rates::kLastYear;
    ASSERT_TRUE(Run()) << Prompts().join('\n').toStdString();
    EXPECT_EQ(Query(kTaxYears), TaxYearRows(kFirstYear - 2000, kLastYear - 2000));
    EXPECT_EQ(core::MaxTaxYearID(Db()), kLastYear - 2000);
    QStringList benefitYears;
    for (int32_t year = kFirstYear; year <= kLastYear; ++year)
        if (!core::rates::RatesOf(year).byBusinessMiles)
            benefitYears << QString::number(year);
    EXPECT_EQ(Query("SELECT DISTINCT YearStart FROM tblPostBenefit ORDER BY YearStart"), benefitYears);
    EXPECT_EQ(One("SELECT Spare2 FROM tblSystem"), "DatePointUpdate");
    const QStringList first = Content(Db());

    ASSERT_TRUE(Run()) << Prompts().join('\n').toStdString();
    EXPECT_EQ(Content(Db()), first);
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join('\n').toStdString();
}

TEST_F(DatedFixesTest, TaxYearRowsAreOnlyEverAdded) {
    Db().Execute("INSERT INTO tblTaxYears VALUES (7, '1999-01-01', '1999-12-31', 1999), (22, '2022-04-06', "
                 "'2023-04-05', 2022), (23, '2023-04-06', '2024-04-05', 2023)");
    ASSERT_TRUE(Run()) << Prompts().join('\n').toStdString();
    QStringList expected = TaxYearRows(1, 23);
    expected[6] = "7 1999-01-01 1999-12-31 1999";
    EXPECT_EQ(Query(kTaxYears), expected);
    EXPECT_EQ(core::MaxTaxYearID(Db()), 23);
}

// Period-of-review codes of the first releases and the codes they carry afterwards. Codes not in the
// renumbering keep their value; a stored value above 100 loses 100.
TEST_F(DatedFixesTest, RenumbersPeriodCodesOnce) {
    const struct {
        int oldCode, newCode;
    } rows[] = {{1, 2},   {2, 4},   {4, 8}, {7, 5}, {8, 16},  {14, 10}, {15, 9}, {16, 32}, {28, 20}, {30, 18},
                {31, 17}, {32, -1}, {3, 3}, {6, 6}, {12, 12}, {24, 24}, {0, 0},  {-1, -1}, {150, 50}};
    for (int i = 0; i < int(std::size(rows)); ++i)
        Db().Execute("INSERT INTO tblCustomerAssumptions (CuID, caDatePoint) VALUES (?, ?)",
                     {i, rows[i].oldCode});

    ASSERT_TRUE(Run()) << Prompts().join('\n').toStdString();
    for (int i = 0; i < int(std::size(rows)); ++i)
        EXPECT_EQ(
            One(QStringLiteral("SELECT caDatePoint FROM tblCustomerAssumptions WHERE CuID = %1").arg(i)),
            QString::number(rows[i].newCode))
            << "old code " << rows[i].oldCode;

    // Codes stored since are in the new encoding and stay as they are.
    Db().Execute("UPDATE tblCustomerAssumptions SET caDatePoint = 2 WHERE CuID = 0");
    const QStringList renumbered =
        Query("SELECT CuID, caDatePoint FROM tblCustomerAssumptions ORDER BY CuID");
    ASSERT_TRUE(Run()) << Prompts().join('\n').toStdString();
    EXPECT_EQ(Query("SELECT CuID, caDatePoint FROM tblCustomerAssumptions ORDER BY CuID"), renumbered);
}

TEST_F(DatedFixesTest, OlderFileGainsTheMissingColumnsOnceWithoutDefault) {
    file.DropColumns("tblCustomerAssumptions", {"caResidualPolicy", "caNoApprovedCo2", "caNoCC"});
    file.DropColumns("tblAccessories", {"DatePurchased"});
    file.DropColumns("tblFirm",
                     {"fmImageTitle", "fmImagePath", "fmImageBLOB", "fmImageHeight", "fmImageWidth"});
    Db().Execute("INSERT INTO tblCustomerAssumptions (CuID, caDatePoint) VALUES (1, 6)");
    Db().Execute("INSERT INTO tblAccessories (CuID, ListPrice) VALUES (1, 20000)");

    ASSERT_TRUE(Run()) << Prompts().join('\n').toStdString();
    const auto expectColumn = [&](const char* table, const char* column, int type) {
        const auto fields = Db().TableDefs(table).Fields();
        ASSERT_FALSE(fields.empty());
        const auto f =
            std::find_if(fields.begin(), fields.end(), [&](const auto& d) { return d.Name == column; });
        ASSERT_NE(f, fields.end()) << table << "." << column;
        EXPECT_EQ(f->Type, type) << column;
        EXPECT_FALSE(f->DefaultValue.has_value()) << column;
        EXPECT_EQ(One(QStringLiteral("SELECT %1 IS NULL FROM %2").arg(column, table)), "1") << column;
    };
    expectColumn("tblCustomerAssumptions", "caResidualPolicy", rt::db::dbBoolean);
    expectColumn("tblCustomerAssumptions", "caNoApprovedCo2", rt::db::dbBoolean);
    expectColumn("tblCustomerAssumptions", "caNoCC", rt::db::dbBoolean);
    expectColumn("tblAccessories", "DatePurchased", rt::db::dbDate);
    for (const char* text : {"fmImageTitle", "fmImagePath"})
        expectColumn("tblFirm", text, rt::db::dbText);
    expectColumn("tblFirm", "fmImageBLOB", rt::db::dbLongBinary);
    for (const char* size : {"fmImageHeight", "fmImageWidth"})
        expectColumn("tblFirm", size, rt::db::dbLong);
    EXPECT_EQ(Db().TableDefs("tblCustomerAssumptions").Fields().back().Name, "caNoCC");

    const QStringList once = Content(Db());
    ASSERT_TRUE(Run()) << Prompts().join('\n').toStdString();
    EXPECT_EQ(Content(Db()), once);
}

TEST_F(DatedFixesTest, EmIncomeTaxBecomesSingleKeepingRowsAndColumnOrder) {
    // Older files held the rate as a double, in the same place (the table's last column).
    file.DropColumns("tblCustomer", {"EmIncomeTax"});
    Db().Execute("ALTER TABLE tblCustomer ADD COLUMN EmIncomeTax DOUBLE");
    ASSERT_EQ(Db().TableDefs("tblCustomer").FieldByName("EmIncomeTax")->Type, rt::db::dbDouble);
    Db().Execute("INSERT INTO tblCustomer (EmName, EmIncomeTax) VALUES ('A', 40), ('B', 22.5), ('C', NULL)");
    const auto columnsOf = [&] {
        QStringList names;
        for (const auto& f : Db().TableDefs("tblCustomer").Fields())
            names << f.Name;
        return names;
    };
    const QStringList columns = columnsOf();
    const QStringList rows = Query("SELECT rowid, * FROM tblCustomer ORDER BY rowid");

    ASSERT_TRUE(Run()) << Prompts().join('\n').toStdString();
    EXPECT_EQ(Db().TableDefs("tblCustomer").FieldByName("EmIncomeTax")->Type, rt::db::dbSingle);
    EXPECT_EQ(columnsOf(), columns);
    EXPECT_EQ(Query("SELECT rowid, * FROM tblCustomer ORDER BY rowid"), rows);

    const QStringList once = Content(Db());
    ASSERT_TRUE(Run()) << Prompts().join('\n').toStdString();
    EXPECT_EQ(Content(Db()), once);
}

// 2008's row 444 already at 140 g/km or less: no band moves, the tax years of the step still come.
TEST_F(DatedFixesTest, BandShiftOnlyWhenRow444IsAbove140) {
    Db().Execute(
        "INSERT INTO tblPostBenefit (YearID, YearStart, YearEnd, Co2, TaxPetrol, TaxDiesel) VALUES "
        "(143, 2005, 2006, 140, 15, 18), (243, 2006, 2007, 140, 15, 18), (343, 2007, 2008, 140, 15, 18), "
        "(443, 2008, 2009, 140, 15, 18), (444, 2008, 2009, 140, 16, 19), (445, 2008, 2009, 150, 17, 20)");
    ASSERT_TRUE(Run()) << Prompts().join('\n').toStdString();
    EXPECT_EQ(
        Query(
            "SELECT YearID, Co2 FROM tblPostBenefit WHERE YearStart = 2008 AND YearID > 442 ORDER BY YearID"),
        QStringList({"443|135", "444|140", "445|150"}));
    EXPECT_EQ(One("SELECT Count(*) FROM tblTaxYears WHERE TaxYearID IN (10, 11)"), "2");
}

// A file lacking a row that a step needs: the box, the step undone, the steps before it kept and
// none after it run.
TEST_F(DatedFixesTest, MissingRowStopsTheListAtItsStep) {
    const struct {
        const char* damage;
        const char* prompt;
        const char* lastTaxYear;
        const char* leftBehind; // a count that is 0 when the failing step and those after it left nothing
    } rows[] = {
        {"DELETE FROM tblSystem",
         "Unable to update. 3021: No current record. - renumbering the periods of review", "5",
         "SELECT Count(*) FROM tblPostBenefit WHERE YearStart > 2004"},
        {"DROP TABLE tblPostBenefit",
         "Unable to update. 3129: Invalid SQL statement: no such table: tblPostBenefit - adding the 2005/06 "
         "benefit table",
         "7", "SELECT Count(*) FROM sqlite_master WHERE name = 'idxPostBenefitYearCo2'"},
        {"DELETE FROM tblPostBenefit WHERE YearID = 43",
         "Unable to update. 3021: No current record. - adding the 2008/09 lower band", "9",
         "SELECT Count(*) FROM tblPostBenefit WHERE YearID = 442"},
        {"DELETE FROM tblPostBenefit WHERE YearID = 44",
         "Unable to update. 3021: No current record. - moving the 2008/09 bands and adding tax years 2010/11 "
         "and 2011/12",
         "9", "SELECT Count(*) FROM tblTaxYears WHERE TaxYearID = 10"},
    };
    for (const auto& r : rows) {
        test_support::PlanDbFixture damaged;
        rt::ui::RecordingMessageBoxService seen;
        auto db = damaged.Open();
        db->Execute(r.damage);

        EXPECT_FALSE(core::RunDatedFixes(*db)) << r.damage;
        ASSERT_EQ(seen.Calls.size(), 1u) << r.damage;
        EXPECT_EQ(seen.Calls[0].prompt, QString(r.prompt))
            << r.damage << ": " << seen.Calls[0].prompt.toStdString();
        EXPECT_EQ(seen.Calls[0].title, "Torvane Error");
        EXPECT_EQ(seen.Calls[0].icon, rt::ui::Icon::Critical);
        EXPECT_EQ(seen.Calls[0].buttons, rt::ui::Buttons::OKOnly);
        EXPECT_EQ(Rows(*db, "SELECT MAX(TaxYearID) FROM tblTaxYears"), QStringList{r.lastTaxYear})
            << r.damage;
        EXPECT_EQ(Rows(*db, r.leftBehind), QStringList{"0"}) << r.damage;
    }
}

TEST_F(DatedFixesTest, FailedRenumberingLeavesCodesAndMarkerAsTheyWere) {
    Db().Execute("INSERT INTO tblCustomerAssumptions (CuID, caDatePoint) VALUES (1, 2), (2, 7), (3, 15)");
    Db().Execute("CREATE TRIGGER testFail BEFORE UPDATE OF caDatePoint ON tblCustomerAssumptions "
                 "WHEN NEW.caDatePoint = 109 BEGIN SELECT RAISE(ABORT, 'injected'); END");
    const QStringList before = Content(Db());

    EXPECT_FALSE(Run());
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_TRUE(boxes.Calls[0].prompt.endsWith(" - renumbering the periods of review"))
        << boxes.Calls[0].prompt.toStdString();
    EXPECT_EQ(Content(Db()), before);

    Db().Execute("DROP TRIGGER testFail");
    ASSERT_TRUE(Run()) << Prompts().join('\n').toStdString();
    EXPECT_EQ(Query("SELECT caDatePoint FROM tblCustomerAssumptions ORDER BY CuID"),
              QStringList({"4", "5", "9"}));
    EXPECT_EQ(One("SELECT Spare2 FROM tblSystem"), "DatePointUpdate");
}

// A failure deep inside the 2008 step (after the benefit years 2009 to 2018 were written) leaves the file
// exactly as a failure at the step's very first write does; the tax years held are added after it.
TEST_F(DatedFixesTest, InterruptedStepLeavesTheDatabaseAsBeforeIt) {
    Db().Execute("CREATE TRIGGER testFail BEFORE INSERT ON tblPostBenefit WHEN NEW.YearStart = 2009 "
                 "BEGIN SELECT RAISE(ABORT, 'injected'); END");
    EXPECT_FALSE(Run());
    const QStringList beforeStep = Content(Db());
    EXPECT_EQ(core::MaxTaxYearID(Db()), 11);

    Db().Execute("DROP TRIGGER testFail");
    Db().Execute("CREATE TRIGGER testFail BEFORE INSERT ON tblPostBenefit WHEN NEW.YearStart = 2019 "
                 "BEGIN SELECT RAISE(ABORT, 'injected'); END");
    EXPECT_FALSE(Run());
    EXPECT_EQ(Content(Db()), beforeStep);
    ASSERT_EQ(boxes.Calls.size(), 2u);
    EXPECT_TRUE(boxes.Calls[1].prompt.contains("injected")) << boxes.Calls[1].prompt.toStdString();
    EXPECT_TRUE(boxes.Calls[1].prompt.endsWith(" - adding the benefit tables of 2009/10 to 2021/22"))
        << boxes.Calls[1].prompt.toStdString();

    Db().Execute("DROP TRIGGER testFail");
    ASSERT_TRUE(Run()) << Prompts().join('\n').toStdString();
    EXPECT_EQ(core::MaxTaxYearID(Db()), core::rates::kLastYear - 2000);
}

TEST(ShowFixesFailure, WithoutAStepTheBoxEndsWithTheReason) {
    rt::ui::RecordingMessageBoxService boxes;
    core::ShowFixesFailure(rt::RuntimeError(3024, "Could not find file."));
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].prompt, "Unable to update. 3024: Could not find file.");
}

} // namespace

namespace {

// What a file's shape is made of: each table's columns with their declared types, each index with its
// columns, and the rows of the tables the program fills itself.
QStringList Shape(rt::db::Database& db) {
    QStringList out;
    const QStringList tables =
        Rows(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                 "'sqlite_%' ORDER BY name");
    for (const QString& table : tables) {
        out << "table " + table;
        for (const QString& column : Rows(db, QStringLiteral("PRAGMA table_info(%1)").arg(table)))
            out << "  " + column;
    }
    for (const QString& index :
         Rows(db, "SELECT name, tbl_name FROM sqlite_master WHERE type = 'index' AND sql "
                  "IS NOT NULL ORDER BY name")) {
        const QString name = index.section('|', 0, 0);
        out << "index " + index + " (" +
                   Rows(db, QStringLiteral("PRAGMA index_info(%1)").arg(name)).join(',') + ")";
    }
    for (const char* filled : {"tblTaxYears", "tblPostBenefit", "tblSystem", "tblFirm", "tblAssumptions"}) {
        QStringList rows = Rows(db, QStringLiteral("SELECT * FROM %1").arg(filled));
        rows.sort();
        out << "rows of " + QString(filled) << rows;
    }
    return out;
}

// The oldest file the program still opens, brought forward through start-up's column upgrades and the
// dated fixes, must be a new file in every table, column, index and filled row: a column added to the
// schema without a step that adds it to existing files, or a step without its column in the schema, shows
// here. Every row the file held reads afterwards as a new plan's would: no column a step added is left
// Null where a new plan holds a value.
TEST(PlanDatabaseUpgrade, OldestFileUpgradedHasANewFilesTablesColumnsAndIndexes) {
    rt::ui::RecordingMessageBoxService boxes;
    test_support::PlanDbFixture fresh;
    QTemporaryDir dir;
    const QString oldestPath = dir.filePath("tvn.mdb");
    QFile sql(QFileInfo(test_support::SchemaPath()).dir().filePath("../tests/core/oldest_plan_database.sql"));
    ASSERT_TRUE(sql.open(QIODevice::ReadOnly)) << sql.fileName().toStdString();
    {
        auto oldest = rt::db::Database::Create(oldestPath, test_support::PlanDbFixture::Password());
        oldest->ExecuteScript(QString::fromUtf8(sql.readAll()));
        ASSERT_NE(Shape(*oldest), Shape(*fresh.Open())) << "the oldest file already has the new shape";
    }
    rt::db::Database::ReleaseFile(oldestPath);
    const QString pathBefore = gDatabasePath;
    gDatabasePath = oldestPath;
    modMain::CheckDatabase();
    gDatabasePath = pathBefore;
    {
        auto oldest = rt::db::Database::Open(oldestPath, test_support::PlanDbFixture::Password());
        ASSERT_TRUE(core::RunDatedFixes(*oldest));
    }
    auto upgraded = rt::db::Database::Open(oldestPath, test_support::PlanDbFixture::Password());
    // A new plan: no pre-existing car, its values computed, none of them yet.
    EXPECT_EQ(Rows(*upgraded,
                   "SELECT CuID, ExistingCar, NBV, TaxWDV, AutoCalcNBV, NBVEee, AutoCalcExistingWDV "
                   "FROM tblAccessories ORDER BY CuID"),
              (QStringList{"1|false|0|0|true|0|true", "2|false|0|0|true|0|true"}));
    auto made = fresh.Open();
    ASSERT_TRUE(core::RunDatedFixes(*made));
    const QStringList want = Shape(*made), got = Shape(*upgraded);
    EXPECT_EQ(got, want) << "upgraded:\n"
                         << got.join('\n').toStdString() << "\nnew:\n"
                         << want.join('\n').toStdString();
    EXPECT_TRUE(boxes.Calls.empty());
    upgraded.reset();
    rt::db::Database::ReleaseFile(oldestPath);
}

} // namespace

#include "core/DatabaseLocationPort.h"
#include "core/Globals.h"
#include "core/PlanDatabase.h"
#include "core/modMain_Database.h"
#include "runtime/app/AppInfo.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/settings/Settings.h"
#include "runtime/ui/MessageBox.h"
#include "tests/support/Files.h"
#include "tests/support/PlanDbFixture.h"
#include "tests/support/RawDatabase.h"
#include "tests/support/SettingsFileRefused.h"

#include <QDate>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>

#include <sys/stat.h>

namespace {

using rt::ui::Answer;
using rt::ui::Buttons;
using rt::ui::Icon;
using test_support::PlanDbFixture;

// The location dialog: each showing takes the next scripted choice (a path confirmed, or a cancel).
class FakeLocationDialog : public core::DatabaseLocationPort {
public:
    core::DatabaseLocationResult ShowModal() override {
        PathsShown.push_back(gDatabasePath);
        if (Choices.empty() || !Choices.front()) {
            if (!Choices.empty())
                Choices.pop_front();
            return core::DatabaseLocationResult::Cancelled;
        }
        gDatabasePath = *Choices.front();
        Choices.pop_front();
        return core::DatabaseLocationResult::Confirmed;
    }
    std::deque<std::optional<QString>> Choices;
    QStringList PathsShown;
};

QStringList ColumnsOf(rt::db::Database& db, const QString& table) {
    QStringList names;
    for (const auto& f : db.TableDefs(table).Fields())
        names << f.Name;
    return names;
}

QVariant RegistryDbPath() {
    return rt::settings::ReadValue(rt::settings::Hive::CurrentUser,
                                   QString::fromLatin1(modMain::kSettingsKey), QStringLiteral("DBPath"));
}

// The program folder is the plan fixture's folder, so the default path names Databases/tvn.mdb there.
class CheckDatabase : public ::testing::Test {
protected:
    // A file of the right name that is no database at all: no database is 2,000 bytes long, as every
    // one is whole pages of at least 512 bytes.
    QString BrokenFile() {
        const QString path = plan.Folder() + QStringLiteral("/broken.mdb");
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2000, 'z'));
        return path;
    }
    void SetUp() override {
        savedPath = gDatabasePath;
        rt::SetAppPathForTests(plan.Folder());
        gDatabasePath = plan.Path();
        core::SetDatabaseLocationPort(&dialog);
        rt::SetEndProgramAction([this] { ++programEnds; });
        boxes.DefaultReply = Answer::Ignore;
    }
    void TearDown() override {
        core::SetDatabaseLocationPort(nullptr);
        rt::SetEndProgramAction({});
        rt::SetAppPathForTests(QString());
        gDatabasePath = savedPath;
    }
    // Every table's columns and row count: what "unchanged" compares.
    std::map<QString, std::pair<QStringList, int>> Snapshot(const QString& path) {
        auto db = rt::db::Database::Open(path, PlanDbFixture::Password());
        std::map<QString, std::pair<QStringList, int>> out;
        for (const QString& t : db->TableNames())
            out[t] = {ColumnsOf(*db, t), db->OpenRecordset(t)->RecordCount()};
        return out;
    }
    QString ReportedLocation() const {
        for (const auto& call : boxes.Calls) {
            const int at = call.prompt.indexOf(QStringLiteral("procedure/module ("));
            if (at >= 0)
                return call.prompt.mid(at + 18, call.prompt.indexOf(QLatin1Char(')'), at) - at - 18);
        }
        return QString();
    }

    PlanDbFixture plan{QStringLiteral("Databases/tvn.mdb")};
    FakeLocationDialog dialog;
    rt::ui::RecordingMessageBoxService boxes;
    int programEnds = 0;
    QString savedPath;
};

TEST_F(CheckDatabase, CompleteDatabaseIsLeftUnchanged) {
    const auto before = Snapshot(plan.Path());
    modMain::CheckDatabase();
    EXPECT_EQ(Snapshot(plan.Path()), before);
    EXPECT_TRUE(boxes.Calls.empty());
    EXPECT_TRUE(dialog.PathsShown.isEmpty());
}

// Files of earlier releases: the missing columns come back at the end of the table, in upgrade order,
// with the types a new file has.
TEST_F(CheckDatabase, MissingColumnsAreAppendedInOrderWithTheirTypes) {
    struct Case {
        const char* table;
        QStringList dropped; // in upgrade order
    };
    const std::vector<Case> cases = {
        {"tblCustomerAssumptions", {"caEuroIV"}},
        {"tblCustomerAssumptions",
         {"caCHSelected", "caCHContractMileage", "caPCPServiceIncluded", "caPCPBreakDIncluded",
          "caUnusedSalary", "caResidual", "caAdvisory"}},
        {"tblAccessories",
         {"ExistingCar", "NBV", "TaxWDV", "ExistingCarDate", "AutoCalcNBV", "NBVEee", "AutoCalcExistingWDV"}},
    };
    for (const Case& c : cases) {
        PlanDbFixture older;
        const QString table = QString::fromLatin1(c.table);
        std::vector<rt::db::FieldDef> fresh = older.Open()->TableDefs(table).Fields();
        older.DropColumns(table, c.dropped);
        QStringList expected = ColumnsOf(*older.Open(), table);
        expected << c.dropped;
        gDatabasePath = older.Path();
        modMain::CheckDatabase();

        auto db = older.Open();
        EXPECT_EQ(ColumnsOf(*db, table), expected)
            << c.table << " without " << c.dropped.join(",").toStdString();
        for (const auto& f : fresh) {
            const auto now = db->TableDefs(table).FieldByName(f.Name);
            ASSERT_TRUE(now.has_value()) << f.Name.toStdString();
            EXPECT_EQ(now->Type, f.Type) << c.table << "." << f.Name.toStdString();
        }
        EXPECT_TRUE(boxes.Calls.empty());
    }
}

// Each column appended to the rows of an older file gives them the value a new plan takes: no
// pre-existing car, no values of one, and those values computed. A column the file had keeps what each
// row holds, Null included (the loader reads Null as a new plan's value).
TEST_F(CheckDatabase, AccessoryRowsTakeANewPlansValueInEachAppendedColumn) {
    const QStringList all{"ExistingCar",        "NBV", "TaxWDV", "ExistingCarDate", "AutoCalcNBV", "NBVEee",
                          "AutoCalcExistingWDV"};
    // A new plan (clsVehicle): ExistingCar False, NBV, TaxWDV and NBVEee 0, both AutoCalc True; the
    // purchase date of a pre-existing car is not given, so it stays Null.
    const QVariantMap newPlan{{"ExistingCar", false}, {"NBV", 0.0},    {"TaxWDV", 0.0},
                              {"AutoCalcNBV", true},  {"NBVEee", 0.0}, {"AutoCalcExistingWDV", true}};
    const QStringList droppedSets[] = {all, {"AutoCalcNBV", "AutoCalcExistingWDV"}, {"AutoCalcExistingWDV"}};
    for (const QStringList& dropped : droppedSets) {
        SCOPED_TRACE(dropped.join(',').toStdString());
        PlanDbFixture older;
        older.Open()->Execute(QStringLiteral("INSERT INTO tblAccessories (CuID) VALUES (1), (2)"));
        older.DropColumns(QStringLiteral("tblAccessories"), dropped);
        gDatabasePath = older.Path();
        modMain::CheckDatabase();
        auto rs = older.Open()->OpenRecordset(QStringLiteral("tblAccessories"));
        ASSERT_EQ(rs->RecordCount(), 2);
        for (; !rs->AtEOF(); rs->MoveNext())
            for (const QString& column : all) {
                const rt::db::Field& f = rs->Fields(column);
                if (!dropped.contains(column) || !newPlan.contains(column))
                    EXPECT_TRUE(f.IsNull()) << column.toStdString();
                else
                    EXPECT_EQ(f.Value(), newPlan.value(column)) << column.toStdString();
            }
        EXPECT_TRUE(boxes.Calls.empty());
    }
}

// Columns and values go in together: a failure while the rows take their values leaves the table as it
// was, so that the next start adds the columns again and the rows get their values then.
TEST_F(CheckDatabase, FailedAccessoryUpgradeLeavesTheTableForTheNextStart) {
    PlanDbFixture older;
    older.Open()->Execute(QStringLiteral("INSERT INTO tblAccessories (CuID) VALUES (1), (2)"));
    older.DropColumns(QStringLiteral("tblAccessories"), {"AutoCalcNBV", "NBVEee", "AutoCalcExistingWDV"});
    const QStringList before = ColumnsOf(*older.Open(), QStringLiteral("tblAccessories"));
    test_support::LetTriggersRun(*older.Open());
    older.Open()->Execute(QStringLiteral("CREATE TRIGGER testFail BEFORE UPDATE ON tblAccessories "
                                         "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    gDatabasePath = older.Path();

    modMain::CheckDatabase();
    EXPECT_EQ(ReportedLocation(), QStringLiteral("3 CheckDatabase Line8"));
    EXPECT_EQ(ColumnsOf(*older.Open(), QStringLiteral("tblAccessories")), before);

    older.Open()->Execute(QStringLiteral("DROP TRIGGER testFail"));
    modMain::CheckDatabase();
    auto rs = older.Open()->OpenRecordset(QStringLiteral("tblAccessories"));
    for (; !rs->AtEOF(); rs->MoveNext()) {
        EXPECT_TRUE(rs->Fields("AutoCalcNBV").AsBool());
        EXPECT_TRUE(rs->Fields("AutoCalcExistingWDV").AsBool());
    }
}

TEST_F(CheckDatabase, MissingTaxYearTableIsCreatedWithTheFirstFiveYears) {
    plan.DropTable(QStringLiteral("tblTaxYears"));
    modMain::CheckDatabase();
    auto db = plan.Open();
    EXPECT_EQ(ColumnsOf(*db, QStringLiteral("tblTaxYears")),
              QStringList({"TaxYearID", "TaxFromYear", "TaxToYear", "TaxYear"}));
    auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM tblTaxYears ORDER BY TaxYearID"));
    ASSERT_EQ(rs->RecordCount(), 5);
    for (int n = 1; n <= 5; ++n, rs->MoveNext()) {
        EXPECT_EQ(rs->Fields("TaxYearID").AsLong(), n);
        EXPECT_EQ(rs->Fields("TaxFromYear").AsDate().date(), QDate(2000 + n, 4, 6));
        EXPECT_EQ(rs->Fields("TaxToYear").AsDate().date(), QDate(2001 + n, 4, 5));
        EXPECT_EQ(rs->Fields("TaxYear").AsLong(), 2000 + n);
    }
}

// A colleague moves the file away and puts a link of their own at its name once the check has passed it: the
// upgrade's write into the file checked is refused, and that is told once, as a refused open is, with the
// location asked again; nothing of the colleague's file is touched. Cancelled, the program ends; another
// file chosen is checked and upgraded.
TEST_F(CheckDatabase, AFileMovedFromItsNameAfterTheCheckIsRefusedWithOneBox) {
    for (const bool chooseAnother : {false, true}) {
        SCOPED_TRACE(chooseAnother ? "another chosen" : "cancelled");
        boxes.Calls.clear();
        dialog.PathsShown.clear();
        programEnds = 0;
        PlanDbFixture mine;
        PlanDbFixture theirs;
        PlanDbFixture another;
        for (PlanDbFixture* p : {&mine, &theirs, &another})
            p->DropTable(QStringLiteral("tblTaxYears"));
        const QString away = mine.Folder() + QStringLiteral("/moved.mdb");
        gDatabasePath = mine.Path();
        dialog.Choices = {chooseAnother ? std::optional<QString>(another.Path()) : std::nullopt};
        bool swapped = false;
        modMain::SetAfterTheCheckForTests([&] {
            if (swapped)
                return;
            swapped = true;
            // Others may write in the folder: no link there is followed.
            ASSERT_EQ(::chmod(QFile::encodeName(mine.Folder()).constData(), 0777), 0);
            ASSERT_TRUE(QFile::rename(mine.Path(), away));
            ASSERT_TRUE(QFile::link(theirs.Path(), mine.Path()));
        });
        modMain::CheckDatabase();
        modMain::SetAfterTheCheckForTests({});

        ASSERT_EQ(boxes.Calls.size(), 1u);
        EXPECT_EQ(boxes.Calls[0].title, QStringLiteral("Data Location"));
        EXPECT_EQ(
            boxes.Calls[0].prompt,
            QStringLiteral("Nothing was written to ") + mine.Path() +
                QStringLiteral(": it was moved, or a link or another file was put at its name, after it "
                               "was opened, by someone who may write in its folder. Try again."));
        EXPECT_EQ(dialog.PathsShown, QStringList{mine.Path()});
        EXPECT_EQ(programEnds, chooseAnother ? 0 : 1);
        EXPECT_FALSE(theirs.Open()->TableExists(QStringLiteral("tblTaxYears")));
        EXPECT_EQ(another.Open()->TableExists(QStringLiteral("tblTaxYears")), chooseAnother);
        rt::db::Database::ReleaseFile(mine.Path());
        rt::db::Database::ReleaseFile(away);
        ASSERT_TRUE(QFile::remove(mine.Path()));
        ASSERT_TRUE(QFile::rename(away, mine.Path()));
        ASSERT_EQ(::chmod(QFile::encodeName(mine.Folder()).constData(), 0700), 0);
    }
}

TEST_F(CheckDatabase, EmptyPathTakesTheDefaultFileAndRecordsIt) {
    gDatabasePath.clear();
    modMain::CheckDatabase();
    EXPECT_EQ(gDatabasePath, core::DefaultDatabasePath());
    EXPECT_EQ(RegistryDbPath().toString(), core::DefaultDatabasePath());
    EXPECT_TRUE(boxes.Calls.empty());
}

// Where the settings refuse the default path (here a folder at the settings file's name), a box says so,
// naming the file, and the database found is used for this run all the same.
TEST_F(CheckDatabase, ADefaultPathTheSettingsRefuseIsToldInABox) {
    {
        const test_support::SettingsFileRefused refused(QStringLiteral("HKEY_CURRENT_USER.ini"));
        gDatabasePath.clear();
        modMain::CheckDatabase();
    }
    EXPECT_EQ(gDatabasePath, core::DefaultDatabasePath());
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(
        boxes.Calls[0].prompt,
        QStringLiteral("The settings file %1 was not saved: it is a folder, not a file. Put that right, "
                       "then try again.\n\nThe plan database at\n%2\nis used until %3 closes, but its "
                       "location is not kept for the next start.")
            .arg(rt::settings::StoreFolder() + QStringLiteral("/HKEY_CURRENT_USER.ini"),
                 core::DefaultDatabasePath(), rt::ProductName()));
    EXPECT_EQ(boxes.Calls[0].icon, Icon::Exclamation);
}

// With no file at the path: the box, the default path put forward in the dialog, and on cancel
// nothing opened or written, and the program ends rather than go on with another database.
TEST_F(CheckDatabase, MissingFileAsksForTheLocation) {
    for (const bool emptyPath : {false, true}) {
        boxes.Calls.clear();
        dialog.PathsShown.clear();
        programEnds = 0;
        rt::SetAppPathForTests(plan.Folder() + QStringLiteral("/nowhere"));
        gDatabasePath = emptyPath ? QString() : plan.Folder() + QStringLiteral("/moved/tvn.mdb");
        const QVariant registryBefore = RegistryDbPath();
        dialog.Choices = {std::nullopt};

        modMain::CheckDatabase();

        ASSERT_EQ(boxes.Calls.size(), 1u);
        EXPECT_EQ(boxes.Calls[0].prompt,
                  QStringLiteral("Please ask your network administrator to locate the tvn.mdb file"));
        EXPECT_EQ(boxes.Calls[0].title, QStringLiteral("Data Location"));
        EXPECT_EQ(boxes.Calls[0].buttons, Buttons::OKOnly);
        EXPECT_EQ(boxes.Calls[0].icon, Icon::None);
        EXPECT_EQ(dialog.PathsShown, QStringList{core::DefaultDatabasePath()});
        EXPECT_EQ(RegistryDbPath(), registryBefore);
        EXPECT_EQ(programEnds, 1);
    }
}

TEST_F(CheckDatabase, FileChosenForAMissingOneIsUpgradedInTheSameRun) {
    PlanDbFixture older;
    older.DropColumns(QStringLiteral("tblCustomerAssumptions"), {"caEuroIV"});
    older.DropTable(QStringLiteral("tblTaxYears"));
    gDatabasePath = plan.Folder() + QStringLiteral("/moved/tvn.mdb");
    dialog.Choices = {older.Path()};

    modMain::CheckDatabase();

    EXPECT_EQ(gDatabasePath, older.Path());
    auto db = older.Open();
    EXPECT_TRUE(ColumnsOf(*db, QStringLiteral("tblCustomerAssumptions")).contains("caEuroIV"));
    EXPECT_TRUE(db->TableExists(QStringLiteral("tblTaxYears")));
}

TEST_F(CheckDatabase, FileThatWillNotOpenAsksAgainUntilOneOpens) {
    const QString broken = BrokenFile();
    gDatabasePath = broken;
    dialog.Choices = {broken, plan.Path()};

    modMain::CheckDatabase();

    ASSERT_EQ(boxes.Calls.size(), 2u);
    EXPECT_EQ(boxes.Calls[0].prompt,
              QStringLiteral("The file\n") + broken + QStringLiteral("\nis not a plan database."));
    EXPECT_EQ(boxes.Calls[0].icon, Icon::Exclamation);
    EXPECT_EQ(boxes.Calls[0].title, QStringLiteral("Data Location"));
    EXPECT_EQ(dialog.PathsShown, QStringList({broken, broken}));
    EXPECT_EQ(gDatabasePath, plan.Path());
    EXPECT_EQ(programEnds, 0);
}

TEST_F(CheckDatabase, CancellingAfterAFailedOpenEndsTheProgramWithoutWriting) {
    plan.DropTable(QStringLiteral("tblTaxYears"));
    const QString broken = BrokenFile();
    gDatabasePath = broken;
    const QVariant registryBefore = RegistryDbPath();
    dialog.Choices = {std::nullopt};

    modMain::CheckDatabase();

    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(RegistryDbPath(), registryBefore);
    EXPECT_FALSE(plan.Open()->TableExists(QStringLiteral("tblTaxYears")));
}

// A setting that points at the wrong thing is named for what it is, in one box, and the location dialog
// follows: a file keyed with another key than the Password setting's, a folder, a file that is no database,
// another program's database keyed with the setting's key, and a colleague's link at the name in a folder
// others may write, whose end this user cannot see (the link's refusal, not "locate the file").
TEST_F(CheckDatabase, AWrongSettingIsNamedForWhatItIs) {
    const QString otherKey = plan.Folder() + QStringLiteral("/other key.mdb");
    rt::db::Database::Create(otherKey, QStringLiteral("not the setting's key"))
        ->ExecuteScript(QStringLiteral("CREATE TABLE tblCustomer (CuID INTEGER);"));
    rt::db::Database::ReleaseFile(otherKey);
    const QString foreign = plan.Folder() + QStringLiteral("/foreign.mdb");
    rt::db::Database::Create(foreign, core::DatabasePassword())
        ->ExecuteScript(QStringLiteral("CREATE TABLE t9(x);"));
    rt::db::Database::ReleaseFile(foreign);
    const QString shared = plan.Folder() + QStringLiteral("/shared");
    ASSERT_TRUE(QDir().mkpath(shared));
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 0777), 0);
    const QString linked = shared + QStringLiteral("/tvn.mdb");
    ASSERT_TRUE(QFile::link(plan.Folder() + QStringLiteral("/theirs/tvn.mdb"), linked));
    const QString folder = plan.Folder() + QStringLiteral("/Databases");
    const QString text = plan.Folder() + QStringLiteral("/notes.mdb");
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Plans are kept in the shared folder.\n");
    }
    const struct {
        QString path;
        QString box;
        bool ends; // cancelling the dialog ends the program
    } rows[] = {
        {otherKey,
         QStringLiteral("The plan database\n") + otherKey +
             QStringLiteral(
                 "\ndid not open with the key in the setting Password of section [Database] in\n") +
             rt::settings::StoreFolder() +
             QStringLiteral(
                 "/Torvane.ini\nIt was saved with another key, or it is not a plan database. Every "
                 "user of a plan database needs the key it was saved with in that setting."),
         true},
        {folder,
         QStringLiteral("The plan database's location names a folder, not the file:\n") + folder +
             QStringLiteral("\nChoose the file tvn.mdb."),
         true},
        {text, QStringLiteral("The file\n") + text + QStringLiteral("\nis not a plan database."), true},
        {foreign, QStringLiteral("The file\n") + foreign + QStringLiteral("\nis not a plan database."), true},
        {linked,
         QStringLiteral("The plan database %1 was not opened. The link %1 could be changed by other users: "
                        "other users may write in the folder %2.")
             .arg(linked, shared),
         true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.path.toStdString());
        boxes.Calls.clear();
        dialog.PathsShown.clear();
        dialog.Choices = {std::nullopt};
        programEnds = 0;
        gDatabasePath = r.path;

        modMain::CheckDatabase();

        ASSERT_EQ(boxes.Calls.size(), 1u);
        EXPECT_EQ(boxes.Calls[0].prompt, r.box);
        EXPECT_EQ(boxes.Calls[0].icon, Icon::Exclamation);
        EXPECT_EQ(boxes.Calls[0].title, QStringLiteral("Data Location"));
        EXPECT_EQ(dialog.PathsShown.size(), 1);
        EXPECT_EQ(programEnds, r.ends ? 1 : 0);
    }
}

// A plan database holding SQL of another program's (every member of a team may write its file) is refused
// at start-up with a box naming the file and what it holds, and nothing of it runs: start-up would give the
// accessory rows of this older file a new column's value, which sets the trigger off, and the file stays
// byte for byte as it was. A schema rewritten by hand is no plan database.
TEST_F(CheckDatabase, AFileHoldingSqlOfItsOwnIsRefusedWithABoxAndNothingOfItRuns) {
    const std::string big = "big || ";
    std::string terms;
    for (int i = 0; i < 139; ++i)
        terms += big;
    const std::string kBigDefault = "ALTER TABLE tblCustomer ADD COLUMN big TEXT DEFAULT '" +
                                    std::string(5'000, 'x') + "' CHECK ((" + terms + "big) <> '');";
    const auto holding = [](const QString& path, const QString& what) {
        return QStringLiteral("The database ") + path + QStringLiteral(" was not opened: it holds ") + what +
               QStringLiteral(", which Torvane never puts in a database, so another program has changed it. "
                              "Nothing in it was run.");
    };
    const struct {
        const char* what;
        const char* script;
        std::function<QString(const QString&)> box;
    } rows[] = {
        {"trigger",
         "CREATE TRIGGER colleague AFTER UPDATE ON tblAccessories BEGIN INSERT INTO Marker VALUES (1); END;",
         [&](const QString& p) { return holding(p, QStringLiteral("a trigger, \"colleague\"")); }},
        {"view", "CREATE VIEW colleague AS SELECT * FROM tblCustomer;",
         [&](const QString& p) { return holding(p, QStringLiteral("a view, \"colleague\"")); }},
        {"fts3_tokenizer",
         "CREATE TRIGGER leak AFTER UPDATE ON tblAccessories BEGIN INSERT INTO Marker SELECT "
         "fts3_tokenizer('simple'); END;",
         [&](const QString& p) { return holding(p, QStringLiteral("a trigger, \"leak\"")); }},
        // What runs as the tables are read or written (a gigabyte a row, but for the row there now).
        {"virtual table", "DROP TABLE tblFirm; CREATE VIRTUAL TABLE tblFirm USING fts5(fmName);",
         [&](const QString& p) { return holding(p, QStringLiteral("a virtual table, \"tblFirm\"")); }},
        {"index on an expression",
         "CREATE INDEX colleague ON tblAccessories (length(printf('%.*c', CASE CuID WHEN 1 THEN 1 ELSE "
         "999999999 END, 'x')));",
         [&](const QString& p) {
             return holding(p, QStringLiteral("an index on an expression, \"colleague\""));
         }},
        {"generated column",
         "ALTER TABLE tblFirm ADD COLUMN colleague AS (length(printf('%.*c', 999999999, 'x')));",
         [&](const QString& p) {
             return holding(p, QStringLiteral("a generated column, \"colleague\" of \"tblFirm\""));
         }},
        {"CHECK",
         "ALTER TABLE tblCustomer ADD COLUMN colleague CHECK (length(randomblob(CASE WHEN colleague IS NULL "
         "THEN 1 ELSE 999999999 END)) > 0);",
         [&](const QString& p) { return holding(p, QStringLiteral("a CHECK, on \"tblCustomer\"")); }},
        // A CHECK with no call in it (with a DEFAULT of 880 kB, 123 MB a client's row).
        {"CHECK calling no function", kBigDefault.c_str(),
         [&](const QString& p) {
             return holding(p, QStringLiteral("a DEFAULT of more than 1000 bytes, on \"tblCustomer\"; a "
                                              "CHECK, on \"tblCustomer\""));
         }},
        // Behind a variable SQLite reads whole, quote and all, with a plain DEFAULT after it.
        {"CHECK behind a variable",
         "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, 'cuName TEXT(255)', "
         "'cuName TEXT(255) DEFAULT ($a('')) CHECK(CuID < 2) DEFAULT (''x'')') WHERE name = 'tblCustomer';",
         [&](const QString& p) {
             return holding(p, QStringLiteral("a CHECK, on \"tblCustomer\"; a DEFAULT that is not a plain "
                                              "value, on \"tblCustomer\""));
         }},
        // The clock at the moment a row is stored, which AddNew cannot know beforehand.
        {"DEFAULT of the clock", "CREATE TABLE colleague (n LONG, at DATETIME DEFAULT CURRENT_TIMESTAMP);",
         [&](const QString& p) {
             return holding(p, QStringLiteral("a DEFAULT that is not a plain value, on \"colleague\""));
         }},
        {"rewritten schema",
         "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = 'CREATE TABLE t9 AS SELECT 1' WHERE "
         "name = "
         "'Marker';",
         [](const QString& p) {
             return QStringLiteral("The file\n") + p + QStringLiteral("\nis not a plan database.");
         }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        PlanDbFixture older;
        older.Open()->Execute(QStringLiteral("INSERT INTO tblAccessories (CuID) VALUES (1)"));
        older.DropColumns(QStringLiteral("tblAccessories"), {"AutoCalcExistingWDV"});
        rt::db::Database::ReleaseFile(older.Path());
        ASSERT_EQ(test_support::RunRaw(older.Path(), PlanDbFixture::Password().toUtf8(),
                                       (std::string("CREATE TABLE Marker (n LONG);") + r.script).c_str()),
                  QString());
        const QByteArray before = test_support::Bytes(older.Path());
        boxes.Calls.clear();
        dialog.Choices = {std::nullopt};
        programEnds = 0;
        gDatabasePath = older.Path();

        modMain::CheckDatabase();

        ASSERT_EQ(boxes.Calls.size(), 1u);
        EXPECT_EQ(boxes.Calls[0].prompt, r.box(older.Path()));
        EXPECT_EQ(boxes.Calls[0].title, QStringLiteral("Data Location"));
        EXPECT_EQ(programEnds, 1);
        EXPECT_EQ(test_support::Bytes(older.Path()), before);
    }
}

// A file with a damaged page is refused at the open with the corrupt-database box and nothing is
// written to it (here the missing tax-year table would be created); the location dialog follows.
TEST_F(CheckDatabase, DamagedFileIsRefusedWithTheCorruptBoxAndNotWritten) {
    for (const bool chooseAnother : {false, true}) {
        boxes.Calls.clear();
        dialog.PathsShown.clear();
        programEnds = 0;
        PlanDbFixture damaged;
        damaged.DropTable(QStringLiteral("tblTaxYears"));
        damaged.DamageOneDataPage();
        QFile file(damaged.Path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        gDatabasePath = damaged.Path();
        dialog.Choices = {chooseAnother ? std::optional<QString>(plan.Path()) : std::nullopt};

        modMain::CheckDatabase();

        ASSERT_EQ(boxes.Calls.size(), 1u) << "another chosen " << chooseAnother;
        EXPECT_EQ(boxes.Calls[0].prompt,
                  "Error - 3078  This is either an incorrect database or the database file is corrupt");
        EXPECT_EQ(boxes.Calls[0].icon, Icon::Critical);
        EXPECT_EQ(boxes.Calls[0].title, "Warning");
        EXPECT_EQ(dialog.PathsShown, QStringList{damaged.Path()});
        EXPECT_EQ(programEnds, chooseAnother ? 0 : 1);
        EXPECT_EQ(gDatabasePath, chooseAnother ? plan.Path() : damaged.Path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before) << "another chosen " << chooseAnother;
    }
}

// Failures after the open are reported with the step under way, and the later steps are skipped.
TEST_F(CheckDatabase, FailuresAreReportedWithTheirStep) {
    struct Case {
        const char* name;
        std::function<void(PlanDbFixture&)> breakIt;
        QString location;
        bool taxYearsRun;
    };
    const std::vector<Case> cases = {
        {"a column that differs only in letter case",
         [](PlanDbFixture& p) {
             p.DropColumns(QStringLiteral("tblCustomerAssumptions"), {"caEuroIV"});
             p.Open()->Execute(
                 QStringLiteral("ALTER TABLE tblCustomerAssumptions ADD COLUMN caeuroiv YESNO"));
         },
         QStringLiteral("3 CheckDatabase Line6"), false},
        {"no assumptions table",
         [](PlanDbFixture& p) { p.DropTable(QStringLiteral("tblCustomerAssumptions")); },
         QStringLiteral("3 CheckDatabase Line2.5"), false},
        {"no accessories table", [](PlanDbFixture& p) { p.DropTable(QStringLiteral("tblAccessories")); },
         QStringLiteral("3 CheckDatabase Line8"), false},
        {"a tax-year table in other letters",
         [](PlanDbFixture& p) {
             p.Open()->Execute(QStringLiteral("CREATE TABLE TBLTAXYEARS (TaxYearID LONG)"));
         },
         QStringLiteral("6 CreateTaxYearsTable"), true},
    };
    for (const Case& c : cases) {
        boxes.Calls.clear();
        PlanDbFixture broken;
        broken.DropTable(QStringLiteral("tblTaxYears"));
        c.breakIt(broken);
        gDatabasePath = broken.Path();
        modMain::CheckDatabase();
        EXPECT_EQ(ReportedLocation(), c.location) << c.name;
        EXPECT_EQ(boxes.Calls.size(), 1u) << c.name;
        if (!c.taxYearsRun) {
            EXPECT_TRUE(broken.Open()->TableNames().filter("taxyears", Qt::CaseInsensitive).isEmpty())
                << c.name;
        }
    }
}

} // namespace

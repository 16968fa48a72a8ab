#include "UpdateCheckFixture.h"

#include "runtime/db/Database.h"
#include "tests/support/SettingsFileRefused.h"
#include "updatecheck/clsADOX.h"
#include "updatecheck/clsMain.h"
#include "updatecheck/modMain.h"

#include <QDateTime>
#include <QRegularExpression>

#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace larkspur::testing {
namespace {

QStringList Steps(std::initializer_list<const char*> steps) {
    QStringList out;
    for (const char* s : steps)
        out << QString::fromLatin1(s);
    return out;
}

QString Join(const std::vector<int>& numbers) {
    QStringList parts;
    for (int n : numbers)
        parts << QString::number(n);
    return parts.join(QLatin1Char(','));
}

TEST_F(UpdateCheckTest, FirstCallCreatesTheStampedTableWithoutLookingInTheFolder) {
    SetTracing(QStringLiteral("1"));
    const QString data = NewDatabase();
    Touch(data + QStringLiteral("/Updates"), QStringLiteral("Torvane_UPDATE_12.exe"));
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1000);

    clsMain main;
    EXPECT_FALSE(Check(main, data, 11));

    EXPECT_EQ(traces_, Steps({"IsAnUpdateRequired 1.0", "IsAnUpdateRequired 2.0", "IsAnUpdateRequired 3.0",
                              "IsAnUpdateRequired 4.0", "IsAnUpdateRequired 5.0", "IsAnUpdateRequired 6.0",
                              "IsAnUpdateRequired 7.0"}));
    auto db = rt::db::Database::Open(data + QStringLiteral("/tvn.mdb"), kPassword);
    const std::vector<rt::db::FieldDef> columns = db->TableDefs(QStringLiteral("tblVersion")).Fields();
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0].Name, QStringLiteral("verID"));
    EXPECT_EQ(columns[0].Type, rt::db::dbText);
    EXPECT_EQ(columns[0].Size, 255);
    EXPECT_EQ(columns[1].Name, QStringLiteral("verDate"));
    EXPECT_EQ(columns[1].Type, rt::db::dbDate);
    EXPECT_EQ(columns[2].Name, QStringLiteral("verIDAA"));
    EXPECT_EQ(columns[2].Type, rt::db::dbLong);

    std::vector<VersionStamp> stamps = Stamps(data);
    ASSERT_EQ(stamps.size(), 1u);
    EXPECT_EQ(stamps[0].verID, QStringLiteral("5.0.11"));
    EXPECT_EQ(stamps[0].verIDAA, 11);
    EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$)"))
                    .match(stamps[0].verDate)
                    .hasMatch())
        << qPrintable(stamps[0].verDate);
    const QDateTime stamped = QDateTime::fromString(stamps[0].verDate, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    EXPECT_GE(stamped, before);
    EXPECT_LE(stamped, QDateTime::currentDateTime());

    // The same version again finds its own stamp, adds none and now looks in the folder.
    EXPECT_TRUE(Check(main, data, 11));
    EXPECT_EQ(Stamps(data).size(), 1u);
    EXPECT_EQ(modMain::State().MatchVersion, 12);
}

TEST_F(UpdateCheckTest, DecisionFollowsTheStampsAndThisProgramsInstallers) {
    struct Row {
        const char* what;
        std::vector<int> stamps;
        QStringList installers;
        int caller;
        bool expected;
        int matchVersion;
        QStringList steps; // after 7.0
        size_t stampsAfter;
    };
    const QStringList scanned = Steps({"8.0", "10.0", "10.1", "10.2"});
    const std::vector<Row> rows = {
        {"installer above the caller",
         {11},
         {"Torvane_UPDATE_12.exe"},
         11,
         true,
         12,
         scanned + Steps({"11.0", "12.0", "14.0"}),
         1},
        {"installer equal to the caller",
         {11},
         {"Torvane_UPDATE_11.exe"},
         11,
         false,
         0,
         scanned + Steps({"11.0", "14.0"}),
         1},
        {"no installer, stamp equal", {11}, {}, 11, false, 0, scanned + Steps({"13.0", "14.0"}), 1},
        {"no installer, stamp above", {12}, {}, 11, true, 0, scanned + Steps({"13.0", "14.0"}), 1},
        {"only installers 0 and -3, stamp above",
         {12},
         {"Torvane_UPDATE_0.exe", "Torvane_UPDATE_-3.exe"},
         11,
         true,
         0,
         scanned + Steps({"13.0", "14.0"}),
         1},
        {"installer below the caller, stamp above",
         {12},
         {"Torvane_UPDATE_10.exe"},
         11,
         false,
         0,
         scanned + Steps({"11.0", "14.0"}),
         1},
        {"caller above every stamp stamps itself",
         {10},
         {"Torvane_UPDATE_12.exe"},
         11,
         false,
         0,
         Steps({"8.0", "9.0"}),
         2},
        {"another program's installer",
         {11},
         {"Other_UPDATE_40.exe"},
         11,
         false,
         0,
         scanned + Steps({"13.0", "14.0"}),
         1},
        {"names of other forms are skipped",
         {11},
         {"Torvane_UPDATE_12.exe", "Torvane.exe", "Torvane_update_15.exe", "Torvane_UPDATE_x.exe",
          "setup.exe"},
         11,
         true,
         12,
         scanned + Steps({"11.0", "12.0", "14.0"}),
         1},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(
            QStringLiteral("%1: stamps %2, installers [%3], caller %4")
                .arg(QString::fromLatin1(row.what), Join(row.stamps), row.installers.join(QLatin1Char(' ')))
                .arg(row.caller)
                .toStdString());
        const QString data = NewDatabase(QStringLiteral("row%1").arg(i));
        SetTracing(QString());
        for (int stamp : row.stamps) {
            clsMain stamper;
            ASSERT_FALSE(Check(stamper, data, stamp));
        }
        for (const QString& name : row.installers)
            Touch(data + QStringLiteral("/Updates"), name);
        modMain::State() = modMain::SharedState();
        SetTracing(QStringLiteral("1"));
        traces_.clear();

        clsMain main;
        EXPECT_EQ(Check(main, data, row.caller), row.expected);
        EXPECT_EQ(modMain::State().MatchVersion, row.matchVersion);
        EXPECT_EQ(TracesOf(QStringLiteral("IsAnUpdateRequired")).mid(7), row.steps);
        EXPECT_EQ(Stamps(data).size(), row.stampsAfter);
        // Deciding never removes an installer.
        EXPECT_EQ(FilesIn(data + QStringLiteral("/Updates")).size(), row.installers.size());
    }
}

TEST_F(UpdateCheckTest, DatabaseFolderAndSavedUpdateFolderComeFromThePathAndFileName) {
    struct Row {
        QString path; // {T} is the folder
        QString dbName;
    };
    const std::vector<Row> rows = {
        {QStringLiteral("{T}/tvn.mdb"), QStringLiteral("TVN.MDB")},
        {QStringLiteral("{T}/"), QStringLiteral("tvn.mdb")},
        {QStringLiteral("{T}//"), QStringLiteral("tvn.mdb")},
        {QStringLiteral("{T}"), QStringLiteral("tvn.mdb")},
        {QStringLiteral("{T}/"), QString()},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const QString folder = Folder(QStringLiteral("paths%1").arg(i));
        QString path = rows[i].path;
        path.replace(QStringLiteral("{T}"), folder);
        SCOPED_TRACE(QStringLiteral("path %1, file name %2").arg(path, rows[i].dbName).toStdString());
        rt::settings::DeleteSetting(QStringLiteral("Orv"), QStringLiteral("Torvane"));

        clsMain main;
        // No database waits there: the folder and the setting are in place before the open fails.
        EXPECT_EQ(RaisedError([&] {
                      main.IsAnUpdateRequired(QStringLiteral("Torvane"), path, rows[i].dbName, kPassword,
                                              QStringLiteral("5.0.11"), 11);
                  }),
                  rt::db::errDbFileNotFound);
        EXPECT_EQ(modMain::State().DatabasePath(), folder);
        EXPECT_EQ(rt::settings::GetSetting(QStringLiteral("Orv"), QStringLiteral("Torvane"),
                                           QStringLiteral("AutoUpdate Path")),
                  folder + QStringLiteral("/Updates/"));
        EXPECT_TRUE(QDir(folder + QStringLiteral("/Updates")).exists());
        // Opening never creates the database.
        EXPECT_EQ(FilesIn(folder), QStringList());
    }
}

TEST_F(UpdateCheckTest, EachProgramRecordsItsUpdateFolderUnderItsOwnSection) {
    const std::vector<std::pair<QString, QString>> rows = {
        {QStringLiteral("Orv Quillrun 2007"), QStringLiteral("Quillrun2007")},
        {QStringLiteral("SWK"), QStringLiteral("SWK")},
        {QStringLiteral("Torvane"), QStringLiteral("Torvane")},
        {QStringLiteral("AMB"), QStringLiteral("AMB")},
        {QStringLiteral("Retmoor"), QStringLiteral("Retmoor")},
        {QStringLiteral("Heldane"), QStringLiteral("Heldane")},
        {QStringLiteral("Quaddle"), QStringLiteral("Quaddle")},
        {QStringLiteral("Brisko"), QStringLiteral("Brisko")},
        {QStringLiteral("torvane"), QStringLiteral("torvane")},
        {QStringLiteral("orv quillrun 2007"), QStringLiteral("orv quillrun 2007")},
    };
    for (const auto& [program, section] : rows)
        EXPECT_EQ(modMain::SettingsSection(program), section) << qPrintable(program);

    const QString data = NewDatabase();
    clsMain main;
    EXPECT_FALSE(Check(main, data, 3, QStringLiteral("Orv Quillrun 2007")));
    EXPECT_EQ(rt::settings::GetSetting(QStringLiteral("Orv"), QStringLiteral("Quillrun2007"),
                                       QStringLiteral("AutoUpdate Path")),
              data + QStringLiteral("/Updates/"));
}

// A check whose update folder the settings refuse to keep (here a folder at Orv.ini's name) fails as other
// checks that cannot go on do, saying which file and why: never a check that went on as if it were kept.
TEST_F(UpdateCheckTest, AnUpdateFolderTheSettingsRefuseFailsTheCheckNamingTheFile) {
    const QString data = NewDatabase();
    const test_support::SettingsFileRefused refused(QStringLiteral("Orv.ini"));
    QString said;
    clsMain main;
    EXPECT_EQ(RaisedError([&] { Check(main, data, 11); }, &said), errPathFileAccess);
    EXPECT_EQ(said,
              QStringLiteral("The setting AutoUpdate Path could not be saved. The settings file %1 was not "
                             "saved: it is a folder, not a file. Put that right, then try again.")
                  .arg(refused.Path()));
}

TEST_F(UpdateCheckTest, EmptyDatabaseFolderIsRefusedBeforeAnythingIsTouched) {
    const std::vector<std::pair<QString, QString>> rows = {
        {QStringLiteral("tvn.mdb"), QStringLiteral("TVN.MDB")},
        {QStringLiteral("/"), QStringLiteral("tvn.mdb")},
        {QStringLiteral("//"), QString()},
        {QString(), QString()},
    };
    const bool rootUpdatesBefore = QDir(QStringLiteral("/Updates")).exists();
    rt::settings::DeleteSetting(QStringLiteral("Orv"), QStringLiteral("Torvane"));
    const QString earlier = Folder(QStringLiteral("earlier"));
    for (const auto& [path, dbName] : rows) {
        SCOPED_TRACE(QStringLiteral("path '%1', file name '%2'").arg(path, dbName).toStdString());
        clsMain main;
        modMain::State().SetDatabasePath(earlier);
        EXPECT_EQ(RaisedError([&] {
                      main.IsAnUpdateRequired(QStringLiteral("Torvane"), path, dbName, kPassword,
                                              QStringLiteral("1"), 1);
                  }),
                  errInvalidArgument);
        EXPECT_TRUE(modMain::State().DatabasePath().isEmpty()) << "a refused call leaves no folder to act on";
        EXPECT_FALSE(modMain::HasConnection());
    }
    EXPECT_EQ(QDir(QStringLiteral("/Updates")).exists(), rootUpdatesBefore);
    EXPECT_TRUE(rt::settings::GetSetting(QStringLiteral("Orv"), QStringLiteral("Torvane"),
                                         QStringLiteral("AutoUpdate Path"))
                    .isEmpty());

    // Before any check on the thread there is no folder to look in or move to either.
    clsMain fresh;
    modMain::State().MatchVersion = 12;
    EXPECT_EQ(RaisedError([&] { fresh.IsUpdateSubfolderFound(); }), errInvalidArgument);
    EXPECT_EQ(RaisedError([&] { fresh.IsUpdateFoundOnLocalDrive(QStringLiteral("Torvane"), earlier); }),
              errInvalidArgument);
    EXPECT_EQ(QDir(QStringLiteral("/Updates")).exists(), rootUpdatesBefore);
}

TEST_F(UpdateCheckTest, WrongPasswordFailsAtTheOpenAndIsNeverShown) {
    SetTracing(QStringLiteral("1"));
    const QString data = NewDatabase();
    const QString wrong = QStringLiteral("not-the-password");
    clsMain main;
    try {
        main.IsAnUpdateRequired(QStringLiteral("Torvane"), data, QStringLiteral("tvn.mdb"), wrong,
                                QStringLiteral("5.0.11"), 11);
        FAIL() << "the open succeeded with a wrong password";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.Number(), rt::db::errDbNotValidPassword);
        EXPECT_FALSE(e.Description().contains(wrong));
    }
    EXPECT_FALSE(modMain::HasConnection());
    EXPECT_EQ(traces_.size(), 7);
    for (const QString& text : traces_)
        EXPECT_FALSE(text.contains(wrong) || text.contains(kPassword)) << qPrintable(text);
    EXPECT_FALSE(rt::db::Database::Open(data + QStringLiteral("/tvn.mdb"), kPassword)
                     ->TableExists(QStringLiteral("tblVersion")));
}

// A colleague who may write in the team's folder puts a link at the database's name to a database of the
// user's own: the check opens nothing through it (the program's own link rule), so the version table is
// never made in the user's file, and the error names the link and why.
TEST_F(UpdateCheckTest, ALinkSomeoneElseCouldHavePutAtTheDatabasesNameIsNeverOpened) {
    const QString mine = NewDatabase(QStringLiteral("private")) + QStringLiteral("/tvn.mdb");
    const QString team = Folder(QStringLiteral("team"));
    ASSERT_EQ(::chmod(QFile::encodeName(team).constData(), 02770), 0);
    const QString planted = team + QStringLiteral("/tvn.mdb");
    ASSERT_TRUE(QFile::link(mine, planted));
    clsMain main;
    try {
        Check(main, team, 11);
        FAIL() << "the link was followed";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.Number(), errPathFileAccess);
        EXPECT_EQ(e.Description(), QStringLiteral("The database ") + planted +
                                       QStringLiteral(" was not opened. The link ") + planted +
                                       QStringLiteral(" could be changed by other users: other users may "
                                                      "write in the folder ") +
                                       team + QLatin1Char('.'));
    }
    EXPECT_FALSE(modMain::HasConnection());
    EXPECT_FALSE(rt::db::Database::Open(mine, kPassword)->TableExists(QStringLiteral("tblVersion")));
}

TEST_F(UpdateCheckTest, TraceSwitchIsOnForAnyText) {
    const std::vector<std::pair<QString, bool>> rows = {{QString(), false},
                                                        {QStringLiteral(""), false},
                                                        {QStringLiteral("0"), true},
                                                        {QStringLiteral("x"), true}};
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& [value, on] = rows[i];
        SCOPED_TRACE(
            QStringLiteral("switch '%1'%2").arg(value, value.isNull() ? " (missing)" : "").toStdString());
        SetTracing(value);
        traces_.clear();
        const QString data = NewDatabase(QStringLiteral("trace%1").arg(i));
        clsMain main;
        EXPECT_FALSE(Check(main, data, 11));
        EXPECT_EQ(!traces_.isEmpty(), on);
    }
}

TEST_F(UpdateCheckTest, TracesOfAScanComeInStepOrder) {
    const QString data = NewDatabase();
    {
        clsMain stamper;
        Check(stamper, data, 11);
    }
    Touch(data + QStringLiteral("/Updates"), QStringLiteral("Torvane_UPDATE_12.exe"));
    Touch(data + QStringLiteral("/Updates"), QStringLiteral("readme.txt"));
    SetTracing(QStringLiteral("1"));
    traces_.clear();

    clsMain main;
    EXPECT_TRUE(Check(main, data, 11));
    QStringList expected;
    for (const char* step : {"1.0", "2.0", "3.0", "4.0", "5.0", "6.0", "7.0", "8.0", "10.0"})
        expected << QStringLiteral("IsAnUpdateRequired ") + QLatin1String(step);
    for (const char* step : {"1.0", "2.0", "3.0", "3.0", "3.1 - Torvane_UPDATE_12.exe", "3.2", "3.3", "3.4",
                             "3.5", "4.0", "5.0"})
        expected << QStringLiteral("fsoLatestversionWithinUpdatesFolder ") + QLatin1String(step);
    for (const char* step : {"10.1", "10.2", "11.0", "12.0", "14.0"})
        expected << QStringLiteral("IsAnUpdateRequired ") + QLatin1String(step);
    EXPECT_EQ(traces_, expected);
}

TEST_F(UpdateCheckTest, CreatingAClsMainClearsTheMatchForEveryObjectOfTheThread) {
    const QString data = NewDatabase();
    {
        clsMain stamper;
        Check(stamper, data, 11);
    }
    Touch(data + QStringLiteral("/Updates"), QStringLiteral("Torvane_UPDATE_12.exe"));
    clsMain first;
    ASSERT_TRUE(Check(first, data, 11));
    EXPECT_TRUE(first.IsUpdateSubfolderFound());
    EXPECT_TRUE(first.DoesUpdateMatchVersion());
    EXPECT_EQ(first.MatchVersionFilePath(), data + QStringLiteral("/Updates//Torvane_UPDATE_12.exe"));

    auto second = std::make_unique<clsMain>();
    EXPECT_FALSE(first.DoesUpdateMatchVersion());
    EXPECT_EQ(first.MatchVersionFilePath(), QString());
    EXPECT_FALSE(second->IsCopyUpdateFileFromDefaultLocationToAnotherRequired());
    EXPECT_EQ(modMain::State().MatchVersion, 0);
}

// A new object starts from nothing, and so does each decision: neither the clean-up nor the move acts on
// the program, folder or match of an earlier object or call, and no stamp is written with values no call
// of the object gave.
TEST_F(UpdateCheckTest, NoObjectOrCallActsOnAnEarlierOnesValues) {
    const QString data = NewDatabase();
    const QString updates = data + QStringLiteral("/Updates");
    const QString program = Folder(QStringLiteral("prog"));
    {
        clsMain stamper;
        ASSERT_FALSE(Check(stamper, data, 3));
    }
    const QStringList installers = {QStringLiteral("Torvane_UPDATE_5.exe"),
                                    QStringLiteral("Torvane_UPDATE_6.exe")};
    enum class Then { NoCall, BlankName, WrongPassword };
    struct Row {
        const char* what;
        bool sameObject; // the later call is made on the object that found the match
        Then then;
    };
    const Row rows[] = {
        {"a new object, no call", false, Then::NoCall},
        {"a new object refused for a blank program name", false, Then::BlankName},
        {"the same object refused for a blank program name", true, Then::BlankName},
        {"a new object whose database did not open", false, Then::WrongPassword},
        {"the same object whose database did not open", true, Then::WrongPassword},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        for (const QString& name : installers)
            Touch(updates, name);
        Touch(program + QStringLiteral("/Updates"), QStringLiteral("Torvane_UPDATE_3.exe"));
        auto earlier = std::make_unique<clsMain>();
        ASSERT_TRUE(Check(*earlier, data, 3));
        ASSERT_EQ(modMain::State().MatchVersion, 6);
        std::unique_ptr<clsMain> later = r.sameObject ? std::move(earlier) : std::make_unique<clsMain>();
        if (r.then == Then::BlankName) {
            EXPECT_EQ(RaisedError([&] { Check(*later, data, 3, QStringLiteral(" ")); }), errInvalidArgument);
        } else if (r.then == Then::WrongPassword) {
            EXPECT_EQ(RaisedError([&] {
                          later->IsAnUpdateRequired(QStringLiteral("Torvane"), data,
                                                    QStringLiteral("tvn.mdb"), QStringLiteral("wrong"),
                                                    QStringLiteral("5.0.3"), 3);
                      }),
                      rt::db::errDbNotValidPassword);
        }

        if (r.then == Then::WrongPassword) {
            // The call's own folder, but no newer installer found by it: nothing to match or clean up.
            EXPECT_TRUE(later->IsUpdateSubfolderFound());
        } else {
            EXPECT_EQ(RaisedError([&] { later->IsUpdateSubfolderFound(); }), errInvalidArgument);
            EXPECT_EQ(
                RaisedError([&] { later->IsUpdateFoundOnLocalDrive(QStringLiteral("Torvane"), program); }),
                errInvalidArgument);
        }
        EXPECT_FALSE(later->DoesUpdateMatchVersion());
        EXPECT_EQ(later->MatchVersionFilePath(), QString());
        clsADOX catalogue;
        EXPECT_EQ(RaisedError([&] { catalogue.FindTableVersionWithinDatabase(); }), errNoConnection);
        EXPECT_EQ(FilesIn(updates), installers);
        EXPECT_EQ(FilesIn(program + QStringLiteral("/Updates")),
                  QStringList{QStringLiteral("Torvane_UPDATE_3.exe")});
        EXPECT_EQ(Stamps(data).size(), 1u);
    }
}

TEST_F(UpdateCheckTest, ReleasingAnyClsMainClosesTheThreadsConnection) {
    const QString data = NewDatabase();
    auto first = std::make_unique<clsMain>();
    clsMain second;
    EXPECT_EQ(busy_, std::vector<bool>({true, true}));
    EXPECT_FALSE(Check(*first, data, 11));
    clsADOX catalogue;
    EXPECT_TRUE(catalogue.FindTableVersionWithinDatabase());

    first.reset();
    EXPECT_EQ(busy_, std::vector<bool>({true, true, false}));
    EXPECT_EQ(RaisedError([&] { catalogue.FindTableVersionWithinDatabase(); }), errNoConnection);
    EXPECT_EQ(RaisedError([&] {
                  second.IsAnUpdateRequired(QStringLiteral("Torvane"), data, QStringLiteral("tvn.mdb"),
                                            kPassword, QStringLiteral("5.0.11"), 11);
              }),
              0);
    EXPECT_TRUE(catalogue.FindTableVersionWithinDatabase());
}

TEST_F(UpdateCheckTest, EachThreadHasItsOwnValuesAndConnection) {
    const QString data = NewDatabase();
    clsMain main;
    Check(main, data, 11);
    ASSERT_TRUE(modMain::HasConnection());

    QString programSeen = QStringLiteral("unset");
    int errorSeen = 0;
    std::thread other([&] {
        programSeen = modMain::State().ProgramName;
        clsADOX catalogue;
        errorSeen = RaisedError([&] { catalogue.FindTableVersionWithinDatabase(); });
    });
    other.join();
    EXPECT_EQ(programSeen, QString());
    EXPECT_EQ(errorSeen, errNoConnection);
    EXPECT_TRUE(modMain::HasConnection());
    EXPECT_EQ(modMain::State().ProgramName, QStringLiteral("Torvane"));
}

// A thread that ends without releasing its clsMain leaves the file marked open by no one; a check on another
// thread shares this thread's handle of the file, and that check ending, its clsMain released or not, leaves
// this thread's connection working.
TEST_F(UpdateCheckTest, AThreadsCheckEndingLetsGoOfTheFileAndLeavesOtherThreadsWorking) {
    const QString data = NewDatabase();
    const QString file = data + QStringLiteral("/tvn.mdb");
    // Checks on a thread of their own; the clsMain is released on that thread, or kept past its end.
    const auto checkOnAThread = [&](int32_t version, bool released) {
        std::unique_ptr<clsMain> kept;
        int raised = -1;
        std::thread([&] {
            kept = std::make_unique<clsMain>();
            raised = RaisedError([&] { Check(*kept, data, version); });
            if (released)
                kept.reset();
        }).join();
        EXPECT_EQ(raised, 0);
        return kept;
    };

    // Released here, on another thread than its check's, where it has no connection to close.
    checkOnAThread(11, false).reset();
    EXPECT_FALSE(rt::db::Database::OpenElsewhere(file));

    for (const bool released : {true, false}) {
        SCOPED_TRACE(released ? "released on its thread" : "kept past its thread's end");
        clsMain main;
        EXPECT_EQ(RaisedError([&] { Check(main, data, 11); }), 0);
        std::unique_ptr<clsMain> kept = checkOnAThread(11, released);
        EXPECT_EQ(RaisedError([&] { modMain::InsertVersionRecord(); }), 0);
    }
    EXPECT_FALSE(rt::db::Database::OpenElsewhere(file));
    EXPECT_EQ(Stamps(data).size(), 3u);
}

// Six threads check one file at once, a file with no version table yet, round after round: each check
// answers, whichever of them saved the update folder, or made the table, first.
TEST_F(UpdateCheckTest, ChecksAtOnceOnANewFileEachAnswer) {
    constexpr int kThreads = 6;
    constexpr int kRounds = 12;
    // The fixture's recorders are for one thread.
    SetBusyPointerHook({});
    SetTraceSink({});
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const QString data = NewDatabase(QStringLiteral("round%1").arg(round));
        std::latch start(kThreads);
        std::vector<int> raised(kThreads, -1);
        std::vector<QString> said(kThreads);
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                clsMain main;
                start.arrive_and_wait();
                raised[size_t(t)] = RaisedError([&] { Check(main, data, 11); }, &said[size_t(t)]);
            });
        for (std::thread& thread : threads)
            thread.join();
        for (int t = 0; t < kThreads; ++t)
            EXPECT_EQ(raised[size_t(t)], 0) << said[size_t(t)].toStdString();
        EXPECT_FALSE(Stamps(data).empty());
    }
}

} // namespace
} // namespace larkspur::testing

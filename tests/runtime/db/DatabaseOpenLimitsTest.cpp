// The library's bounds: a statement's time, its memory, the longest value and SQL text.

#include "runtime/db/Database.h"
#include "runtime/db/Recordset.h"
#include "runtime/error/RuntimeError.h"
#include "tests/runtime/db/DatabaseOpenFixture.h"
#include "tests/runtime/db/LibraryCallHook.h"
#include "tests/support/RaisedError.h"
#include "tests/support/RawDatabase.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>

#include <dlfcn.h>
#include <sqlite3.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

using namespace rt::db;
using dbtest::DatabaseOpenTest;
using dbtest::RawCount;
using test_support::RaisedError;

namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

// What a step on the database raised, run on a thread of its own: one still running 20 seconds on (far
// past the bounds the tests set) is interrupted, and the test fails saying so instead of waiting for ever.
struct Raised {
    int number = 0;
    QString said;
};
Raised RaisedUnderWatch(Database& db, const std::function<void()>& step) {
    auto running = std::async(std::launch::async, [&] {
        Raised raised;
        try {
            step();
        } catch (const rt::RuntimeError& e) {
            raised = {e.Number(), e.Description()};
        }
        return raised;
    });
    if (running.wait_for(20s) == std::future_status::timeout) {
        ADD_FAILURE() << "the step was not ended by its time bound";
        sqlite3_interrupt(db.Handle());
    }
    return running.get();
}

// A function that is one step of the library's machine however long it runs: it ends only when the library
// is interrupted, while stalling is set.
std::atomic<bool> gStalling{false};
// Set as a stall begins, and when the first one since it was cleared ends.
std::atomic<bool> gStallBegun{false};
std::atomic<SteadyClock::time_point> gFirstStallEnded{};
void Stall(sqlite3_context* context, int, sqlite3_value**) {
    gStallBegun = true;
    while (gStalling && !sqlite3_is_interrupted(sqlite3_context_db_handle(context)))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    SteadyClock::time_point none{};
    gFirstStallEnded.compare_exchange_strong(none, SteadyClock::now());
    sqlite3_result_int(context, 1);
}

// A second's step of the library's machine, cut short only by an interrupt; sets paused as it begins.
std::atomic<bool> gPaused{false};
void PauseASecond(sqlite3_context* context, int, sqlite3_value**) {
    gPaused = true;
    const auto until = SteadyClock::now() + 1s;
    while (SteadyClock::now() < until && !sqlite3_is_interrupted(sqlite3_context_db_handle(context)))
        std::this_thread::sleep_for(5ms);
    sqlite3_result_int(context, 1);
}

void ReturnOne(sqlite3_context* context, int, sqlite3_value**) {
    sqlite3_result_int(context, 1);
}

// The file at path, keyed with "gopher", opened with a handle that knows the function name, harmless and
// deterministic (as a function a generated column calls must be).
std::unique_ptr<Database> OpenKnowing(const QString& path, const char* name,
                                      void (*function)(sqlite3_context*, int, sqlite3_value**)) {
    auto db = Database::Open(path, "gopher");
    EXPECT_EQ(sqlite3_create_function_v2(db->Handle(), name, 1,
                                         SQLITE_UTF8 | SQLITE_INNOCUOUS | SQLITE_DETERMINISTIC, nullptr,
                                         function, nullptr, nullptr, nullptr),
              SQLITE_OK);
    return db;
}

// Puts in the file at path, keyed as the program keys it, a table of one row with a column NOT NULL that
// the function name computes, as another program might after the open: the checks take a file as it is,
// and compute such a column of every row to see it is not NULL (they evaluate no CHECK). The function
// known here returns at once; the handle checked knows another of that name.
void AddCheckedRow(const QString& path, const char* name) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &other), SQLITE_OK);
    ASSERT_TRUE(test_support::KeyAsTheProgram(other, "gopher"));
    ASSERT_EQ(sqlite3_create_function_v2(other, name, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                                         &ReturnOne, nullptr, nullptr, nullptr),
              SQLITE_OK);
    const QByteArray sql = QStringLiteral("CREATE TABLE Checked_%1 (n LONG, v LONG AS (%1(n)) NOT NULL);"
                                          "INSERT INTO Checked_%1 VALUES (1);")
                               .arg(QLatin1String(name))
                               .toUtf8();
    EXPECT_EQ(sqlite3_exec(other, sql.constData(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
}

// Another thread's write on a handle, run as the program reads the handle's count of rows changed or its last
// rowid inserted, unless the handle is held meanwhile (as a step holds it while it runs): what such a read
// finds, once the write came in between, is the write's. Armed for one handle and the thread that arms it.
struct WriteInBetween {
    std::atomic<sqlite3*> handle{nullptr};
    std::thread::id reader;
    const char* sql = nullptr;
    std::atomic<int> looks{0};  // reads of the counts while armed
    std::atomic<int> writes{0}; // writes that came in between
};
WriteInBetween gInBetween;

void RunInBetween(sqlite3* handle) {
    if (handle == nullptr || gInBetween.handle.load() != handle ||
        std::this_thread::get_id() != gInBetween.reader)
        return;
    ++gInBetween.looks;
    std::thread([handle] {
        sqlite3_mutex* mutex = sqlite3_db_mutex(handle);
        if (sqlite3_mutex_try(mutex) != SQLITE_OK)
            return;
        if (sqlite3_exec(handle, gInBetween.sql, nullptr, nullptr, nullptr) == SQLITE_OK)
            ++gInBetween.writes;
        sqlite3_mutex_leave(mutex);
    }).join();
}

} // namespace

// The library's own, with the write above first where one is armed.
extern "C" int sqlite3_changes(sqlite3* handle) {
    static const auto library = reinterpret_cast<int (*)(sqlite3*)>(dlsym(RTLD_NEXT, "sqlite3_changes"));
    RunInBetween(handle);
    return library(handle);
}

extern "C" sqlite3_int64 sqlite3_last_insert_rowid(sqlite3* handle) {
    static const auto library =
        reinterpret_cast<sqlite3_int64 (*)(sqlite3*)>(dlsym(RTLD_NEXT, "sqlite3_last_insert_rowid"));
    RunInBetween(handle);
    return library(handle);
}

namespace {

// A statement that runs far longer than any of the program's is ended with an error saying so, and
// nothing of it is kept: one of countless short steps (this one would count for ever), one of a single
// step the library's progress handler never sees the end of, the same in a script, and the quick check
// of a file, whose bound is four times a statement's. Each is ended once its bound has passed, and well
// before three times it: the watchdog wakes at the deadline, not some while after.
TEST_F(DatabaseOpenTest, AStatementRunningTooLongIsEnded) {
    const auto before = Database::LongestStatement(500ms);
    const QString p = MakeKeyed("long.db", "gopher");
    {
        auto db = OpenKnowing(p, "stall", &Stall);
        db->Execute("CREATE TABLE Marker (n LONG)");
        gStalling = true;
        const struct {
            const char* what;
            std::function<void()> step;
            const char* says;
            std::chrono::milliseconds bound;
        } rows[] = {
            {"many steps",
             [&] {
                 db->Execute("INSERT INTO Marker SELECT count(*) FROM (WITH RECURSIVE c(x) AS "
                             "(SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x FROM c)");
             },
             "ran for more than 0.5 seconds and was ended", 500ms},
            {"one step", [&] { db->Execute("INSERT INTO Marker SELECT stall(1)"); },
             "ran for more than 0.5 seconds and was ended", 500ms},
            {"a script",
             [&] { db->ExecuteScript("UPDATE Marker SET n = n; INSERT INTO Marker SELECT stall(1);"); },
             "ran for more than 0.5 seconds and was ended", 500ms},
            // The quick check reads every row and computes its generated columns NOT NULL: one is put in the
            // file after the open (a file holding one is refused at the next statement's look at the schema).
            {"quick check",
             [&] {
                 AddCheckedRow(p, "stall");
                 db->QuickCheck();
             },
             "for damage ran for more than 2 seconds and was ended", 2000ms},
        };
        for (const auto& r : rows) {
            SCOPED_TRACE(r.what);
            const auto start = SteadyClock::now();
            const Raised raised = RaisedUnderWatch(*db, r.step);
            const auto took = SteadyClock::now() - start;
            EXPECT_EQ(raised.number, errDbSqlError);
            EXPECT_TRUE(raised.said.contains(p) && raised.said.contains(QString::fromLatin1(r.says)))
                << raised.said.toStdString();
            EXPECT_GE(took, r.bound);
            EXPECT_LT(took, 3 * r.bound) << "ended " << (took - r.bound) / 1ms << " ms past its deadline";
        }
        gStalling = false;
    }
    Database::LongestStatement(before);
    EXPECT_EQ(RawCount(p, "gopher", true, "SELECT count(*) FROM Marker"), 0);
    Database::ReleaseFile(p);
}

// Two threads' steps on one shared handle are each timed: a step that waits for another thread's to end
// (here one pausing a second, where a step may take two) is ended at its own deadline, not left untimed when
// the other's stops.
TEST_F(DatabaseOpenTest, AStepWaitingForAnotherThreadsIsTimedToo) {
    const auto before = Database::LongestStatement(2s);
    const QString p = MakeKeyed("shared.db", "gopher");
    {
        auto first = OpenKnowing(p, "pause", &PauseASecond);
        auto second = OpenKnowing(p, "stall", &Stall);
        ASSERT_EQ(first->Handle(), second->Handle());
        first->Execute("CREATE TABLE Marker (n LONG)");
        // Run once, so that the statement is kept compiled and the step below waits on the handle.
        const QString stalled = QStringLiteral("INSERT INTO Marker SELECT stall(1)");
        gStalling = false;
        second->Execute(stalled);
        second->Execute("DELETE FROM Marker");
        gStalling = true;
        gPaused = false;
        auto pausing =
            std::async(std::launch::async, [&] { first->Execute("INSERT INTO Marker SELECT pause(1)"); });
        for (int i = 0; i < 10'000 && !gPaused; ++i)
            std::this_thread::sleep_for(1ms);
        ASSERT_TRUE(gPaused);
        const auto start = SteadyClock::now();
        const Raised raised = RaisedUnderWatch(*second, [&] { second->Execute(stalled); });
        const auto took = SteadyClock::now() - start;
        pausing.get();
        gStalling = false;
        EXPECT_EQ(raised.number, errDbSqlError);
        EXPECT_TRUE(raised.said.contains("ran for more than 2 seconds and was ended"))
            << raised.said.toStdString();
        EXPECT_LT(took, 6s);
        EXPECT_EQ(first->OpenRecordset("SELECT count(*) AS n FROM Marker")->Fields("n").AsLong(), 1);
    }
    Database::LongestStatement(before);
    Database::ReleaseFile(p);
}

// Two threads' steps on one shared handle, one slow and one waiting for it past its own deadline: each is
// ended at its own bound and no sooner, the waiting one's counted from when the other's ended (its stall,
// before it let go of the handle), and each says its own bound. A statement may take 0.3 seconds and a check
// of the file four times that; each runs first once.
TEST_F(DatabaseOpenTest, SharedHandleStepsEndAtTheirOwnBounds) {
    const auto before = Database::LongestStatement(300ms);
    const QString p = MakeKeyed("sharedbounds.db", "gopher");
    {
        auto first = OpenKnowing(p, "stall", &Stall);
        auto second = Database::Open(p, "gopher");
        ASSERT_EQ(first->Handle(), second->Handle());
        first->Execute("CREATE TABLE Marker (n LONG)");
        AddCheckedRow(p, "stall");
        const std::function<void(Database&)> statement = [](Database& db) {
            db.Execute("INSERT INTO Marker SELECT stall(1)");
        };
        const std::function<void(Database&)> check = [](Database& db) { db.QuickCheck(); };
        const char* statementSays = "ran for more than 0.3 seconds and was ended";
        const char* checkSays = "for damage ran for more than 1.2 seconds and was ended";
        const struct {
            const char* what;
            std::function<void(Database&)> slow, waiting;
            const char *slowSays, *waitingSays;
            std::chrono::milliseconds slowBound, waitingBound;
        } rows[] = {
            {"a check waits for a statement", statement, check, statementSays, checkSays, 300ms, 1200ms},
            {"a statement waits for a check", check, statement, checkSays, statementSays, 1200ms, 300ms},
        };
        gStalling = true;
        for (const auto& r : rows) {
            SCOPED_TRACE(r.what);
            gStallBegun = false;
            gFirstStallEnded = SteadyClock::time_point{};
            const auto start = SteadyClock::now();
            auto slow = std::async(std::launch::async,
                                   [&] { return RaisedUnderWatch(*first, [&] { r.slow(*first); }); });
            for (int i = 0; i < 10'000 && !gStallBegun; ++i)
                std::this_thread::sleep_for(1ms);
            EXPECT_TRUE(gStallBegun);
            const Raised waiting = RaisedUnderWatch(*second, [&] { r.waiting(*second); });
            const auto waitingEnded = SteadyClock::now();
            const Raised slowRaised = slow.get();
            EXPECT_EQ(slowRaised.number, errDbSqlError);
            EXPECT_TRUE(slowRaised.said.contains(QString::fromLatin1(r.slowSays)))
                << slowRaised.said.toStdString();
            EXPECT_EQ(waiting.number, errDbSqlError);
            EXPECT_TRUE(waiting.said.contains(QString::fromLatin1(r.waitingSays)))
                << waiting.said.toStdString();
            const SteadyClock::time_point slowEnded = gFirstStallEnded;
            EXPECT_GE(slowEnded - start, r.slowBound);
            EXPECT_GE(waitingEnded - slowEnded, r.waitingBound);
        }
        gStalling = false;
    }
    Database::LongestStatement(before);
    Database::ReleaseFile(p);
}

// Threads failing and succeeding at once on one shared handle: each failure is told with its own error,
// never another thread's nor the library's "not an error", whether the text did not compile or its step
// failed.
TEST_F(DatabaseOpenTest, SharedHandleErrorsAreEachStepsOwn) {
    const QString p = MakeKeyed("sharederrors.db", "gopher");
    {
        auto db = Database::Open(p, "gopher");
        db->Execute("CREATE TABLE Marker (n LONG)");
        db->Execute("INSERT INTO Marker VALUES (1)");
        const struct {
            const char* sql;
            const char* says;
        } failing[] = {
            {"SELEC 1", "Invalid SQL statement: near \"SELEC\": syntax error"},
            {"UPDATE Marker SET n = abs(-9223372036854775807 - 1)", "integer overflow"},
        };
        std::atomic<int> wrong{0};
        std::mutex firstWrongMutex;
        QString firstWrong;
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&, t] {
                const auto& f = failing[t % 2];
                for (int i = 0; i < 300; ++i) {
                    QString said;
                    try {
                        db->Execute(QString::fromLatin1(f.sql));
                    } catch (const rt::RuntimeError& e) {
                        said = e.Description();
                    }
                    if (said != QString::fromLatin1(f.says) && wrong++ == 0) {
                        const std::lock_guard lock(firstWrongMutex);
                        firstWrong = said;
                    }
                    EXPECT_EQ(db->OpenRecordset("SELECT n FROM Marker")->Fields("n").AsLong(), 1);
                }
            });
        }
        for (std::thread& t : threads)
            t.join();
        EXPECT_EQ(wrong.load(), 0) << "the first said: " << firstWrong.toStdString();
    }
    Database::ReleaseFile(p);
}

// A read part-way through its rows on a handle threads share outlives another thread's step ended past its
// bound: the step of countless short steps is ended alone, and the read goes on to its last row. A step the
// library's progress handler never sees the end of (one call of a function) is ended by interrupting the
// handle, which ends what else is open on it too; a statement so ended is told why in words.
TEST_F(DatabaseOpenTest, SharedHandleReadsOutliveAnotherStepsEnd) {
    const auto before = Database::LongestStatement(500ms);
    const QString p = MakeKeyed("sharedread.db", "gopher");
    {
        auto reader = Database::Open(p, "gopher");
        auto writer = OpenKnowing(p, "stall", &Stall);
        ASSERT_EQ(reader->Handle(), writer->Handle());
        reader->Execute("CREATE TABLE Marker (n LONG)");
        reader->Execute("INSERT INTO Marker VALUES (1), (2), (3), (4)");
        const struct {
            const char* what;
            const char* slow;
            const char* readerTold; // nullptr: the read ends whole
        } rows[] = {
            {"many short steps",
             "INSERT INTO Marker SELECT count(*) FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + "
             "1 "
             "FROM c) SELECT x FROM c)",
             nullptr},
            {"one long step", "INSERT INTO Marker SELECT stall(1)",
             "was ended because another statement on that file, one that ran far too long, had to be "
             "stopped"},
        };
        gStalling = true;
        for (const auto& r : rows) {
            SCOPED_TRACE(r.what);
            // Its first row taken, as an open takes its rows: one step at a time, the handle let go between.
            sqlite3_stmt* read = nullptr;
            ASSERT_EQ(
                sqlite3_prepare_v2(reader->Handle(), "SELECT n FROM Marker ORDER BY n", -1, &read, nullptr),
                SQLITE_OK);
            ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
            EXPECT_EQ(sqlite3_column_int(read, 0), 1);
            const Raised slow =
                RaisedUnderWatch(*writer, [&] { writer->Execute(QString::fromLatin1(r.slow)); });
            EXPECT_EQ(slow.number, errDbSqlError);
            EXPECT_TRUE(slow.said.contains("ran for more than 0.5 seconds and was ended"))
                << slow.said.toStdString();
            if (!r.readerTold) {
                std::vector<int> rest;
                int rc = SQLITE_OK;
                while ((rc = sqlite3_step(read)) == SQLITE_ROW)
                    rest.push_back(sqlite3_column_int(read, 0));
                EXPECT_EQ(rc, SQLITE_DONE) << sqlite3_errstr(rc);
                EXPECT_EQ(rest, (std::vector<int>{2, 3, 4}));
            } else {
                const Raised told =
                    RaisedUnderWatch(*reader, [&] { reader->OpenRecordset("SELECT n FROM Marker"); });
                EXPECT_EQ(told.number, errDbSqlError);
                EXPECT_TRUE(told.said.contains(p) && told.said.contains(QString::fromLatin1(r.readerTold)))
                    << told.said.toStdString();
            }
            sqlite3_finalize(read);
        }
        gStalling = false;
        EXPECT_EQ(reader->OpenRecordset("SELECT count(*) AS n FROM Marker")->Fields("n").AsLong(), 4);
    }
    Database::LongestStatement(before);
    Database::ReleaseFile(p);
}

// A read whose step runs past its bound and is ended by the watchdog's interrupt is told its own overrun,
// whichever of its steps meets the interrupt: here a function called once a row stalls on the first row,
// whose step gives its row before the library looks for the interrupt, so that the read's next step, timed
// afresh, meets it. Another statement open on the handle, which the same interrupt ends, is told why in
// words.
TEST_F(DatabaseOpenTest, AReadEndedByTheWatchdogIsToldItsOwnOverrun) {
    const auto before = Database::LongestStatement(500ms);
    const QString p = MakeKeyed("ownoverrun.db", "gopher");
    {
        auto db = OpenKnowing(p, "stall", &Stall);
        db->Execute("CREATE TABLE Marker (n LONG)");
        db->Execute("INSERT INTO Marker VALUES (1), (2), (3)");
        // Its first row taken, as an open takes its rows.
        sqlite3_stmt* open = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db->Handle(), "SELECT n FROM Marker ORDER BY n", -1, &open, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_step(open), SQLITE_ROW);
        gStalling = true;
        const Raised own =
            RaisedUnderWatch(*db, [&] { db->OpenRecordset("SELECT stall(n) AS s FROM Marker"); });
        gStalling = false;
        EXPECT_EQ(own.number, errDbSqlError);
        EXPECT_TRUE(own.said.contains(p) && own.said.contains("ran for more than 0.5 seconds and was ended"))
            << own.said.toStdString();
        const Raised other = RaisedUnderWatch(*db, [&] { db->OpenRecordset("SELECT n FROM Marker"); });
        EXPECT_EQ(other.number, errDbSqlError);
        EXPECT_TRUE(other.said.contains(p) &&
                    other.said.contains("was ended because another statement on that file, one that ran far "
                                        "too long, had to be stopped"))
            << other.said.toStdString();
        sqlite3_finalize(open);
        EXPECT_EQ(db->OpenRecordset("SELECT count(*) AS n FROM Marker")->Fields("n").AsLong(), 3);
    }
    Database::LongestStatement(before);
    Database::ReleaseFile(p);
}

// A row edited or added through a handle threads share is told by its own step's counts, whatever another
// thread writes on the handle as the step ends: an edit that changed its row is never "Record is deleted."
// nor a count of none for another's write that changed none, and an added row is the one its step inserted.
TEST_F(DatabaseOpenTest, SharedHandleChangesAreEachStepsOwn) {
    const QString p = MakeKeyed("sharedchanges.db", "gopher");
    {
        auto db = Database::Open(p, "gopher");
        db->Execute("CREATE TABLE Other (n LONG)");
        db->Execute("INSERT INTO Other (rowid, n) VALUES (1000, 0)");
        gInBetween.looks = 0;
        gInBetween.writes = 0;
        const auto throughRecordset = [&](bool add, const QString& name) {
            auto rs = db->OpenRecordset("SELECT id, name FROM t ORDER BY id");
            if (add)
                rs->AddNew();
            else
                rs->Edit();
            rs->Fields("name").SetValue(name);
            rs->Update();
            return rs->LastModified().toInt();
        };
        const char* changesNothing = "DELETE FROM Other WHERE n < 0";
        const struct {
            const char* what;
            const char* otherWrite;
            // What the program says of the write: the row's id, or the rows changed.
            std::function<int(const QString&)> write;
            std::function<int()> says;
            int row; // the row written
        } rows[] = {
            {"an edit, with another's write of nothing", changesNothing,
             [&](const QString& name) { return throughRecordset(false, name); }, [] { return 1; }, 1},
            {"an update, with another's write of nothing", changesNothing,
             [&](const QString& name) { return db->Execute("UPDATE t SET name = ? WHERE id = 1", {name}); },
             [] { return 1; }, 1},
            {"an addition, with another's insert", "INSERT INTO Other (n) VALUES (1)",
             [&](const QString& name) { return throughRecordset(true, name); },
             [&] { return RawCount(p, "gopher", true, "SELECT max(id) FROM t"); }, 0},
        };
        for (const auto& r : rows) {
            SCOPED_TRACE(r.what);
            for (int round = 0; round < 3; ++round) {
                const QString name = QStringLiteral("round %1").arg(round);
                gInBetween.sql = r.otherWrite;
                gInBetween.reader = std::this_thread::get_id();
                gInBetween.handle = db->Handle();
                QString said;
                int got = -1;
                const int number = RaisedError([&] { got = r.write(name); }, &said);
                gInBetween.handle = nullptr;
                EXPECT_EQ(number, 0) << said.toStdString() << " (" << gInBetween.writes.load()
                                     << " writes came in between)";
                const int expected = r.says();
                EXPECT_EQ(got, expected);
                const int row = r.row != 0 ? r.row : expected;
                EXPECT_EQ(db->OpenRecordset(QStringLiteral("SELECT name FROM t WHERE id = %1").arg(row))
                              ->Fields("name")
                              .Value()
                              .toString(),
                          name);
            }
        }
        EXPECT_GT(gInBetween.looks.load(), 0);
    }
    Database::ReleaseFile(p);
}

// The watchdog sleeps while no statement runs: over an idle second after a statement ran, with the file still
// open, the process spends little of that second on the processor. A watchdog that looked again and again
// would spend all of it, or as much as a loaded machine gave it. It wakes at the deadline of the statement
// it was told of, a tenth of a second in, and must find nothing to wait for.
TEST_F(DatabaseOpenTest, TheWatchdogSleepsWhileNoStatementRuns) {
    const QString p = MakeKeyed("idle.db", "gopher");
    {
        auto db = Database::Open(p, "gopher");
        const auto bound = Database::LongestStatement(100ms);
        db->Execute("CREATE TABLE Marker (n LONG)");
        Database::LongestStatement(bound);
        const auto spent = [] {
            timespec t{};
            clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
            return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
        };
        const auto before = spent();
        std::this_thread::sleep_for(1s);
        const auto idle = spent() - before;
        EXPECT_LT(idle, 100ms) << "spent " << idle / 1ms << " ms of an idle second";
    }
    Database::ReleaseFile(p);
}

// The checks of a whole file for damage, at start-up (the quick check) and of a backup before it is
// restored (the integrity check), may run four times as long as a statement: a sound file whose check
// takes longer than a statement may, though less than that, is sound. Here a statement may take half a
// second and the file's one row takes a second to check.
TEST_F(DatabaseOpenTest, AWholeFileCheckHasFourTimesAStatementsBound) {
    const auto before = Database::LongestStatement(500ms);
    const QString p = MakeKeyed("slowcheck.db", "gopher");
    {
        auto db = OpenKnowing(p, "pause", &PauseASecond);
        AddCheckedRow(p, "pause");
        const struct {
            const char* what;
            std::function<Database::Soundness()> check;
        } rows[] = {{"quick check", [&] { return db->QuickCheck(); }},
                    {"integrity check", [&] { return db->IntegrityCheck(); }}};
        for (const auto& r : rows) {
            SCOPED_TRACE(r.what);
            auto found = Database::Soundness::Damaged;
            const auto start = SteadyClock::now();
            const Raised raised = RaisedUnderWatch(*db, [&] { found = r.check(); });
            EXPECT_GE(SteadyClock::now() - start, 1s);
            EXPECT_EQ(raised.number, 0) << raised.said.toStdString();
            EXPECT_EQ(found, Database::Soundness::Sound);
        }
    }
    Database::LongestStatement(before);
    Database::ReleaseFile(p);
}

// Reading a file's tables at its open is bounded as a statement is: here each read of a page past the
// first takes 300 ms, where a statement may take 100, and the open is ended with an error saying so. The
// file has no key, so the open's first read derives none.
TEST_F(DatabaseOpenTest, AStalledReadOfTheTablesEndsTheOpen) {
    const QString p = PathOf("manytables.db");
    {
        auto db = Database::Create(p, QString());
        // Tables enough that the schema's own table spans pages past the first.
        for (int t = 0; t < 20; ++t) {
            QStringList columns;
            for (int c = 0; c < 20; ++c)
                columns << QStringLiteral("a_rather_long_column_name_%1 LONG").arg(c);
            db->Execute(QStringLiteral("CREATE TABLE t%1 (%2)").arg(t).arg(columns.join(", ")));
        }
        db->Close();
    }
    Database::ReleaseFile(p);
    const auto before = Database::LongestStatement(100ms);
    const long pageSize = 4096;
    std::atomic<int> stalled{0};
    Raised raised;
    {
        test_support::AtLibraryCall<ssize_t, int, void*, size_t, off_t> slowReads(
            "pread64", [&](auto pread, int fd, void* buffer, size_t count, off_t offset) {
                if (offset >= pageSize) {
                    ++stalled;
                    std::this_thread::sleep_for(300ms);
                }
                return pread(fd, buffer, count, offset);
            });
        try {
            Database::Open(p, QString());
        } catch (const rt::RuntimeError& e) {
            raised = {e.Number(), e.Description()};
        }
    }
    Database::LongestStatement(before);
    EXPECT_GT(stalled.load(), 0);
    EXPECT_EQ(raised.number, errDbSqlError);
    EXPECT_TRUE(raised.said.contains(p) &&
                raised.said.contains("reading its tables ran for more than 0.1 seconds and was ended"))
        << raised.said.toStdString();
    Database::ReleaseFile(p);
}

// A check of the whole file that runs out of the memory the library may have is told as that (error 7),
// never as damage, which at start-up and before a restore would call a sound file corrupt. The file is
// opened afresh for each check, so that the check reads its pages into the library's memory. Whatever
// ceilings were set before and set back (as by an earlier test, or an earlier run of this one) while the
// library held less than it does by the checks (here another file's pages read and kept), the ceiling
// each check runs under is the one set for it.
TEST_F(DatabaseOpenTest, ACheckOutOfMemoryIsToldAsSuch) {
    const QString p = MakeKeyed("bigcheck.db", "gopher");
    const QString held = MakeKeyed("held.db", "gopher");
    const auto fill = [](const QString& path, int rows) {
        auto db = Database::Open(path, "gopher");
        db->Execute("CREATE TABLE Filler (v BLOB)");
        db->Execute("CREATE INDEX FillerByValue ON Filler (v)");
        db->Execute(QStringLiteral("INSERT INTO Filler SELECT randomblob(500) FROM (WITH RECURSIVE c(x) AS "
                                   "(SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < %1) SELECT x FROM c)")
                        .arg(rows));
    };
    fill(p, 8000);
    fill(held, 2000);
    Database::ReleaseFile(held);
    Database::LibraryMemoryCeiling(Database::LibraryMemoryCeiling(sqlite3_memory_used()));
    auto holding = Database::Open(held, "gopher");
    EXPECT_EQ(holding->OpenRecordset("SELECT count(*) AS n FROM Filler WHERE length(v) = 500")
                  ->Fields("n")
                  .AsLong(),
              2000);
    const struct {
        const char* what;
        Database::Soundness (Database::*check)();
    } rows[] = {{"quick check", &Database::QuickCheck}, {"integrity check", &Database::IntegrityCheck}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        Database::ReleaseFile(p);
        auto db = Database::Open(p, "gopher");
        const qint64 ceiling = Database::LibraryMemoryCeiling(sqlite3_memory_used() + (qint64(256) << 10));
        auto found = Database::Soundness::Sound;
        QString said;
        const int number = RaisedError([&] {
            try {
                found = ((*db).*r.check)();
            } catch (const rt::RuntimeError& e) {
                said = e.Description();
                throw;
            }
        });
        Database::LibraryMemoryCeiling(ceiling);
        EXPECT_EQ(number, rt::errOutOfMemory) << "found " << int(found);
        EXPECT_TRUE(said.startsWith("Out of memory") && said.contains(p)) << said.toStdString();
        EXPECT_EQ(((*db).*r.check)(), Database::Soundness::Sound);
    }
    holding.reset();
    Database::ReleaseFile(held);
    Database::ReleaseFile(p);
}

// The SQLite library's memory has a ceiling, set at the first open, below the computer's: a statement that
// would pass it is ended with "out of memory", nothing of it kept, and the file goes on being used. The
// ceiling is lowered here so that the test itself takes little.
TEST_F(DatabaseOpenTest, TheLibrarysMemoryHasACeiling) {
    const QString p = MakeKeyed("memory.db", "gopher");
    auto db = Database::Open(p, "gopher");
    db->Execute("CREATE TABLE Marker (n LONG)");
    const qint64 ceiling = Database::LibraryMemoryCeiling(qint64(16) << 20);
    QString said;
    const int number = RaisedError([&] {
        try {
            // A value of 20 MB made, and its 40 MB of hex.
            db->Execute("INSERT INTO Marker SELECT length(hex(zeroblob(20000000)))");
        } catch (const rt::RuntimeError& e) {
            said = e.Description();
            throw;
        }
    });
    Database::LibraryMemoryCeiling(ceiling);
    EXPECT_GT(ceiling, 0);
    EXPECT_LE(ceiling, qint64(1) << 30);
    EXPECT_EQ(number, rt::errOutOfMemory);
    EXPECT_TRUE(said.startsWith("Out of memory") && said.contains(p)) << said.toStdString();
    EXPECT_EQ(db->OpenRecordset("SELECT count(*) AS n FROM Marker")->Fields("n").AsLong(), 0);
    db.reset();
    Database::ReleaseFile(p);
}

// The longest value (128 MiB) and the longest SQL text (1,000,000 bytes) the library takes, from the file
// or the program. zeroblob's bytes are never made: the value costs nothing.
TEST_F(DatabaseOpenTest, TheLongestValueAndSqlTextAreBounded) {
    const QString p = MakeKeyed("bounds.db", "gopher");
    auto db = Database::Open(p, "gopher");
    EXPECT_EQ(db->OpenRecordset("SELECT length(zeroblob(134217728)) AS n")->Fields("n").AsLong(), 134217728);
    EXPECT_EQ(RaisedError([&] { db->OpenRecordset("SELECT length(zeroblob(134217729)) AS n"); }),
              errDbSqlError);
    const auto sqlOf = [](int bytes) {
        const QString sql = QStringLiteral("SELECT 1 AS n /*");
        return sql + QString(bytes - sql.size() - 2, QLatin1Char('x')) + QStringLiteral("*/");
    };
    EXPECT_EQ(db->OpenRecordset(sqlOf(1'000'000))->Fields("n").AsLong(), 1);
    EXPECT_EQ(RaisedError([&] { db->OpenRecordset(sqlOf(1'000'001)); }), errDbSqlError);
    db.reset();
    Database::ReleaseFile(p);
}

} // namespace

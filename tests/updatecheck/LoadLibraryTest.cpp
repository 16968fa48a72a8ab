#include "UpdateCheckFixture.h"

#include "updatecheck/Larkspur.h"

#include <QDir>
#include <QFileInfo>

#include <QProcess>

#include <dlfcn.h>
#include <unistd.h>

#include <memory>

namespace larkspur::testing {
namespace {

// A host that knows the library only by its file: everything through dlsym and the factory.
class LoadedLibrary {
public:
    LoadedLibrary() : handle_(dlopen(LARKSPUR_LIBRARY_FILE, RTLD_NOW | RTLD_LOCAL)) {}
    ~LoadedLibrary() {
        if (handle_)
            dlclose(handle_);
    }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;

    bool Loaded() const { return handle_ != nullptr; }
    template <typename Fn> Fn Symbol(const char* name) const {
        return reinterpret_cast<Fn>(dlsym(handle_, name));
    }

private:
    void* handle_;
};

void CollectTrace(void* context, const char* text) {
    static_cast<QStringList*>(context)->append(QString::fromUtf8(text));
}

TEST_F(UpdateCheckTest, HostLoadsTheLibraryAndCreatesObjectsThroughTheFactory) {
    LoadedLibrary library;
    ASSERT_TRUE(library.Loaded()) << dlerror();
    const auto create = library.Symbol<LarkspurCreateObjectFn>("LarkspurCreateObject");
    const auto setTraceSink = library.Symbol<LarkspurSetTraceSinkFn>("LarkspurSetTraceSink");
    ASSERT_NE(create, nullptr);
    ASSERT_NE(setTraceSink, nullptr);

    QStringList hostTraces;
    setTraceSink(&CollectTrace, &hostTraces);
    SetTracing(QStringLiteral("1"));
    EXPECT_EQ(create("Larkspur.Unknown"), nullptr);
    EXPECT_EQ(create(nullptr), nullptr);

    const QString data = NewDatabase();
    std::unique_ptr<_clsMain> main(static_cast<_clsMain*>(create("Larkspur.clsMain")));
    ASSERT_NE(main, nullptr);
    EXPECT_FALSE(main->IsAnUpdateRequired(QStringLiteral("Torvane"), data, QStringLiteral("tvn.mdb"),
                                          kPassword, QStringLiteral("5.0.11"), 11));
    EXPECT_EQ(hostTraces.size(), 7);
    EXPECT_EQ(hostTraces.value(0), QStringLiteral("IsAnUpdateRequired 1.0"));

    std::unique_ptr<_clsADOX> catalogue(static_cast<_clsADOX*>(create("Larkspur.clsADOX")));
    ASSERT_NE(catalogue, nullptr);
    EXPECT_TRUE(catalogue->FindTableVersionWithinDatabase());

    // Failures reach the host as the runtime's error, number and description.
    try {
        main->IsAnUpdateRequired(QStringLiteral("Torvane"), data, QStringLiteral("tvn.mdb"),
                                 QStringLiteral("wrong"), QStringLiteral("5.0.11"), 11);
        FAIL() << "a wrong password was accepted";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.Number(), rt::db::errDbNotValidPassword);
    }
    main.reset();
    try {
        catalogue->FindTableVersionWithinDatabase();
        FAIL() << "the catalogue worked without a connection";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.Number(), errNoConnection);
        EXPECT_FALSE(e.Description().isEmpty());
    }
    setTraceSink(nullptr, nullptr);
}

// What a host program printed and how it ended.
struct HostRun {
    bool exited = false; // ended by returning from main, not by a signal
    int code = -1;
    QString out;
};

// Starts a host program. What the unloaded library held for the life of the process (the held-folder
// table, Qt's registrations) is no longer reachable once it is gone: not a leak of the host's to report.
void Start(QProcess& host, const char* program, const QStringList& arguments) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString asan = env.value(QStringLiteral("ASAN_OPTIONS"));
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               asan + (asan.isEmpty() ? QString() : QStringLiteral(":")) + QStringLiteral("detect_leaks=0"));
    host.setProcessEnvironment(env);
    host.start(QString::fromUtf8(program), arguments);
}

HostRun Finish(QProcess& host) {
    host.closeWriteChannel();
    host.waitForFinished(120000);
    HostRun run;
    run.exited = host.exitStatus() == QProcess::NormalExit && host.state() == QProcess::NotRunning;
    run.code = host.exitCode();
    run.out = QString::fromUtf8(host.readAllStandardOutput());
    return run;
}

// Whether the process holds a descriptor of the file or of the folder it is in.
bool HoldsFileOrFolder(qint64 pid, const QString& file) {
    const QString fds = QStringLiteral("/proc/%1/fd").arg(pid);
    const QStringList held = {QFileInfo(file).canonicalFilePath(), QFileInfo(file).canonicalPath()};
    for (const QString& fd : QDir(fds).entryList(QDir::Files | QDir::System))
        if (held.contains(QFileInfo(fds + QLatin1Char('/') + fd).symLinkTarget()))
            return true;
    return false;
}

// A program that uses SQLite itself (the system's, or SQLCipher as the program does) loads Larkspur, runs
// the check on its main thread or a worker, unloads Larkspur and goes on with its own database: Larkspur
// works on its own SQLCipher, and leaves the host's SQLite calling the system as before.
TEST_F(UpdateCheckTest, AProgramThatUsesSqliteItselfRunsTheCheckAndKeepsItsOwnSqlite) {
    struct Row {
        const char* host;
        const char* thread;
    };
    const Row rows[] = {
        {LARKSPUR_HOST_SQLITE3, "main"},
        {LARKSPUR_HOST_SQLITE3, "worker"},
        {LARKSPUR_HOST_SQLCIPHER, "main"},
        {LARKSPUR_HOST_SQLCIPHER, "worker"},
    };
    int i = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.host) + " " + r.thread);
        const QString team = NewDatabase(QStringLiteral("team%1").arg(i));
        const QString own = root_.filePath(QStringLiteral("own%1.db").arg(i++));
        QProcess host;
        Start(host, r.host,
              {QStringLiteral(LARKSPUR_LIBRARY_FILE), team, kPassword, own, QString::fromLatin1(r.thread)});
        ASSERT_TRUE(host.waitForStarted());
        const HostRun run = Finish(host);
        EXPECT_TRUE(run.exited) << "the host crashed:\n" << run.out.toStdString();
        EXPECT_EQ(run.code, 0) << run.out.toStdString();
        EXPECT_EQ(run.out, QStringLiteral("check: no update\nown rows: 2\n"));
        std::vector<VersionStamp> stamps;
        EXPECT_EQ(RaisedError([&] { stamps = Stamps(team); }), 0);
        EXPECT_EQ(stamps.size(), 1u);
        EXPECT_EQ(stamps.empty() ? 0 : stamps[0].verIDAA, 11);
    }
}

// A host that goes on running after its check holds nothing of the team's file: another copy may restore
// it, as no running copy marks it open, and neither the file nor its folder is held.
TEST_F(UpdateCheckTest, AHostThatGoesOnRunningLetsGoOfTheTeamsFileWhenItsCheckEnds) {
    const QString team = NewDatabase(QStringLiteral("team"));
    const QString file = team + QStringLiteral("/tvn.mdb");
    QProcess host;
    Start(host, LARKSPUR_HOST_SQLCIPHER,
          {QStringLiteral(LARKSPUR_LIBRARY_FILE), team, kPassword, root_.filePath(QStringLiteral("own.db")),
           QStringLiteral("worker"), QStringLiteral("hold")});
    ASSERT_TRUE(host.waitForStarted());
    QByteArray said;
    while (!said.contains("released\n") && host.waitForReadyRead(120000))
        said += host.readAllStandardOutput();
    ASSERT_EQ(said, QByteArray("check: no update\nreleased\n"));
    EXPECT_FALSE(rt::db::Database::OpenElsewhere(file));
    EXPECT_FALSE(HoldsFileOrFolder(host.processId(), file));
    host.write("\n");
    const HostRun run = Finish(host);
    EXPECT_TRUE(run.exited);
    EXPECT_EQ(run.code, 0) << run.out.toStdString();
}

// A host told that its checking threads are over before they have run their key destructors (as Python's
// Thread.join and QThread::wait tell it) unloads Larkspur at once, round after round, with several threads
// checking: with each clsMain released on its thread nothing of Larkspur is left to run there, so the host
// never crashes, and once the threads have ended nothing of Larkspur is mapped.
TEST_F(UpdateCheckTest, AHostThatUnloadsAsSoonAsItsThreadsSayTheyAreOverNeverCrashes) {
    constexpr int kThreads = 3;
    constexpr int kRounds = 100;
    QStringList arguments = {QStringLiteral(LARKSPUR_LIBRARY_FILE), QString(), QString::number(kRounds)};
    for (int i = 0; i < kThreads; ++i) {
        // Unkeyed, so that a round costs no key derivation.
        const QString folder = Folder(QStringLiteral("team%1").arg(i));
        rt::db::Database::Create(folder + QStringLiteral("/tvn.mdb"), QString());
        databases_ << folder + QStringLiteral("/tvn.mdb");
        arguments << folder;
    }
    QProcess host;
    Start(host, LARKSPUR_UNLOADING_HOST, arguments);
    ASSERT_TRUE(host.waitForStarted());
    const HostRun run = Finish(host);
    EXPECT_TRUE(run.exited) << "the host crashed:\n" << run.out.toStdString();
    EXPECT_EQ(run.code, 0) << run.out.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("rounds: %1\n").arg(kRounds));
}

} // namespace
} // namespace larkspur::testing

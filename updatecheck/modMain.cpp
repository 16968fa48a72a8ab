#include "updatecheck/modMain.h"

#include "runtime/app/Clock.h"
#include "runtime/date/Dates.h"
#include "runtime/db/Database.h"
#include "runtime/settings/Settings.h"
#include "updatecheck/HostHooks.h"

#include <QLoggingCategory>

#include <mutex>

#include <unistd.h>

namespace larkspur::modMain {

namespace {

Q_LOGGING_CATEGORY(lcLarkspur, "larkspur")

thread_local SharedState tState;

// The thread's connection. Letting it go lets go of the file too (its handle, the folder held for it and
// the mark that says it is open), so a host that goes on running does not keep the team's file in use.
struct ThreadConnection {
    std::unique_ptr<rt::db::Database> db;
    void Release() {
        if (db)
            db->CloseAndRelease();
        db.reset();
    }
    ~ThreadConnection() {
        try {
            Release();
        } catch (...) {
        }
    }
};
thread_local ThreadConnection tConnection;

const QChar kSeparator = QLatin1Char('/');

std::mutex gRootMutex;
std::function<bool()> gCallerIsRoot;

} // namespace

QString SharedState::DropTrailingSeparator(const QString& path) {
    return path.endsWith(kSeparator) ? path.chopped(1) : path;
}

SharedState& State() {
    return tState;
}

void ResetState() {
    tConnection.Release();
    tState = SharedState();
}

void RequireDatabaseFolder(const QString& folder) {
    if (folder.isEmpty())
        rt::Raise(
            errInvalidArgument,
            QStringLiteral("The database folder is empty: pass the database's folder or its full path"));
}

QString UpdatesFolderPath() {
    RequireDatabaseFolder(tState.DatabasePath());
    return tState.DatabasePath() + QStringLiteral("/Updates/");
}

bool CallerIsRoot() {
    std::function<bool()> answer;
    {
        std::lock_guard<std::mutex> lock(gRootMutex);
        answer = gCallerIsRoot;
    }
    return answer ? answer() : ::geteuid() == 0;
}

void SetCallerIsRoot(std::function<bool()> answer) {
    std::lock_guard<std::mutex> lock(gRootMutex);
    gCallerIsRoot = std::move(answer);
}

QString SettingsSection(const QString& programName) {
    // Every program records under its own name except this one.
    if (programName == QLatin1String("Orv Quillrun 2007"))
        return QStringLiteral("Quillrun2007");
    return programName;
}

bool TraceSwitchOn() {
    return !rt::settings::GetSetting(QStringLiteral("Orv"), QStringLiteral("AutoUpdate"),
                                     QStringLiteral("Vista Test"), QString())
                .isEmpty();
}

void Trace(bool on, const QString& text) {
    if (on)
        hooks::ShowTrace(text);
}

void Log(const QString& text) {
    qCWarning(lcLarkspur).noquote() << text;
}

void OpenConnection() {
    tConnection.Release();
    // The program's own link rule: a link on the way is followed only where no one else could have put it,
    // so the version table is never made in a file a colleague's link leads to.
    tConnection.db = rt::db::Database::OpenByLinkRule(tState.DatabasePath() + kSeparator + tState.DBName,
                                                      tState.DBPassword, QStringLiteral("The database"));
}

void CloseConnection() {
    tConnection.Release();
}

bool HasConnection() {
    return tConnection.db != nullptr;
}

rt::db::Database& Connection() {
    if (!tConnection.db)
        rt::Raise(errNoConnection,
                  QStringLiteral("No open database connection on this thread: IsAnUpdateRequired opens one, "
                                 "and releasing a clsMain closes it"));
    return *tConnection.db;
}

std::unique_ptr<rt::db::Recordset> OpenRecordset(const QString& sql, const QVariantList& params) {
    return Connection().OpenRecordset(sql, rt::db::RecordsetType::ForwardOnly, params);
}

void InsertVersionRecord() {
    // Always with its time, midnight included, so that the stamps sort as text.
    Connection().Execute(QStringLiteral("INSERT INTO tblVersion (verID, verDate, verIDAA) VALUES (?, ?, ?)"),
                         {tState.VersionText, rt::ToIsoDateTime(rt::Now()),
                          QVariant::fromValue<qint32>(tState.VersionNumber)});
}

} // namespace larkspur::modMain

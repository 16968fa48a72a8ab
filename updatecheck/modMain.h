#pragma once

// The state every clsMain and clsADOX of one thread shares, the thread's database connection and the
// version stamp. Exported for the component's test host; programs of the family use clsMain.

#include "updatecheck/Larkspur.h"

#include <QString>
#include <QVariantList>

#include <cstdint>
#include <functional>
#include <memory>

namespace rt::db {
class Database;
class Recordset;
} // namespace rt::db

namespace larkspur::modMain {

// One set per thread; a thread starts with empty texts, zeros and false.
struct LARKSPUR_EXPORT SharedState {
    QString ProgramName;
    QString DBName;
    QString DBPassword; // the caller's; never logged or shown
    QString VersionText;
    int32_t VersionNumber = 0;
    int32_t MatchVersion = 0;
    bool UpdateMatchesVersion = false;
    QString MatchVersionFilePath;
    QString ExePath;
    QString ProgramFileName;

    const QString& DatabasePath() const { return databasePath_; }
    void SetDatabasePath(const QString& path) { databasePath_ = DropTrailingSeparator(path); }

    static QString DropTrailingSeparator(const QString& path); // one separator at most

private:
    QString databasePath_;
};

LARKSPUR_EXPORT SharedState& State();
// Empties the thread's values and closes its connection: what a new clsMain, and each decision, starts from.
LARKSPUR_EXPORT void ResetState();

// The database folder followed by "/Updates/". Raises errInvalidArgument while the folder is empty, so
// nothing is ever looked for or created at the root.
LARKSPUR_EXPORT QString UpdatesFolderPath();
LARKSPUR_EXPORT void RequireDatabaseFolder(const QString& folder);

// Whether the caller is root, who alone makes a missing shared update folder: a member's own folder there
// would be another user's to every other member, refused by their checks until root replaced it. The test
// host answers in its place through SetCallerIsRoot; an empty function gives the system's answer back.
LARKSPUR_EXPORT bool CallerIsRoot();
LARKSPUR_EXPORT void SetCallerIsRoot(std::function<bool()> answer);

// The per-user settings section under which a program records its update folder.
LARKSPUR_EXPORT QString SettingsSection(const QString& programName);
// The per-user trace switch, read afresh at each call: on while it holds any text.
LARKSPUR_EXPORT bool TraceSwitchOn();
void Trace(bool on, const QString& text);
// A warning in Qt's log under the category "larkspur", where the host's message handler takes it.
void Log(const QString& text);

// Opens DatabasePath/DBName with DBPassword as this thread's connection, releasing the earlier one
// first. Never creates a missing file; a wrong password fails here.
LARKSPUR_EXPORT void OpenConnection();
// Closes the thread's connection and lets go of its file: its handle, the folder held for it and its mark.
LARKSPUR_EXPORT void CloseConnection();
LARKSPUR_EXPORT bool HasConnection();
// A clsMain made on this thread: gives which thread's data it counts on. Released (on whichever thread):
// closes this thread's connection, and once no clsMain made on the thread lives, lets go of its data and
// empties its key, so that no destructor of the library is left to run as the thread ends.
quint64 ObjectMade();
void ObjectReleased(quint64 madeOn);
rt::db::Database& Connection(); // raises errNoConnection when the thread has none
std::unique_ptr<rt::db::Recordset> OpenRecordset(const QString& sql, const QVariantList& params);

// One stamp: VersionText, the local time to the whole second, VersionNumber.
LARKSPUR_EXPORT void InsertVersionRecord();

} // namespace larkspur::modMain

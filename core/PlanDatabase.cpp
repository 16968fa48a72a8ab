#include "core/PlanDatabase.h"

#include "core/DatabaseLocationPort.h"
#include "core/Globals.h"
#include "runtime/app/AppInfo.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/settings/Settings.h"
#include "runtime/ui/MessageBox.h"

#include <sqlite3.h>

namespace core {

namespace {

DatabaseLocationPort* gLocationPort = nullptr;

enum class Soundness { Sound, Damaged, Busy };

// SQLite's quick check: every page read and every b-tree walked, without the index cross-checks of the
// full integrity check. An encrypted page that no longer decrypts fails the read itself.
Soundness QuickCheck(sqlite3* handle) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(handle, "PRAGMA quick_check(1)", -1, &st, nullptr);
    bool ok = false;
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            ok = text && qstrcmp(text, "ok") == 0;
        }
    }
    sqlite3_finalize(st);
    if (ok)
        return Soundness::Sound;
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? Soundness::Busy : Soundness::Damaged;
}

} // namespace

QString DatabasePassword() {
    return rt::settings::GetSetting(QStringLiteral("Torvane"), QStringLiteral("Database"),
                                    QStringLiteral("Password"),
                                    QString::fromLatin1(kDefaultDatabasePassword));
}

QString DefaultDatabasePath() {
    return rt::AppPath() + QStringLiteral("/Databases/tvn.mdb");
}

QString DatabaseFolderOf(const QString& path) {
    return path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
}

std::unique_ptr<rt::db::Database> OpenPlanDatabase() {
    return rt::db::Database::Open(gDatabasePath, DatabasePassword());
}

std::unique_ptr<rt::db::Database> OpenCheckedPlanDatabase(const QString& path) {
    auto db = rt::db::Database::Open(path, DatabasePassword());
    const Soundness soundness = QuickCheck(db->Handle());
    if (soundness == Soundness::Sound)
        return db;
    // A handle that has met a damaged page is not handed to anyone else.
    db.reset();
    rt::db::Database::ReleaseFile(path);
    if (soundness == Soundness::Busy)
        rt::Raise(rt::db::errDbFileInUse,
                  QStringLiteral("Could not use '%1'; file already in use.").arg(path));
    rt::Raise(errCorruptDatabase,
              QStringLiteral("This is either an incorrect database or the database file is corrupt"));
}

void ShowCorruptDatabase(const rt::RuntimeError& error) {
    rt::ui::MsgBox(QStringLiteral("Error - ") + QString::number(error.Number()) + QStringLiteral("  ") +
                       error.Description(),
                   rt::ui::Buttons::OKOnly, rt::ui::Icon::Critical, QStringLiteral("Warning"));
}

void SetDatabaseLocationPort(DatabaseLocationPort* port) {
    gLocationPort = port;
}

DatabaseLocationPort* DatabaseLocation() {
    return gLocationPort;
}

} // namespace core

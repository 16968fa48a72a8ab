#include "core/PlanDatabase.h"

#include "core/DatabaseLocationPort.h"
#include "core/Globals.h"
#include "runtime/app/AppInfo.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/settings/Settings.h"
#include "runtime/ui/MessageBox.h"

#include <QFile>
#include <QFileInfo>

#include <climits>

namespace core {

namespace {

DatabaseLocationPort* gLocationPort = nullptr;

// The plan database's own file: a link at path, or on the way to it, is followed only where no one but
// this user or root could have put it, so that a colleague's link in the shared folder never sends this
// user's writes into a file of theirs, and the file opened is the one that rule reached. Raises 75 naming
// the link or the change otherwise.
std::unique_ptr<rt::db::Database> PlanFileAt(const QString& path) {
    return rt::db::Database::OpenByLinkRule(path, DatabasePassword(), QStringLiteral("The plan database"));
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
    return PlanFileAt(gDatabasePath);
}

std::unique_ptr<rt::db::Database> OpenCheckedPlanDatabase(const QString& path) {
    auto db = PlanFileAt(path);
    // The file opens, but its first write could not: SQLite makes its journal beside it under its name
    // and "-journal", a name the folder must take too.
    const qsizetype length = QFile::encodeName(QFileInfo(db->Path()).fileName()).size();
    if (length > kLongestDatabaseName) {
        db.reset();
        rt::db::Database::ReleaseFile(path);
        rt::Raise(rt::errPathFileAccess,
                  QStringLiteral("The plan database %1 was not opened: its name is %2 bytes long, and "
                                 "SQLite needs to make a file beside it under that name and \"-journal\", "
                                 "which would be longer than the %3 bytes a file name may have. Give it a "
                                 "name of %4 bytes or fewer (most letters take one, an accented one two).")
                      .arg(path)
                      .arg(length)
                      .arg(NAME_MAX)
                      .arg(kLongestDatabaseName));
    }
    using Soundness = rt::db::Database::Soundness;
    const Soundness soundness = db->QuickCheck();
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

void ShowPlanDatabaseRefused(const rt::RuntimeError& error, const QString& path) {
    using rt::ui::Buttons;
    using rt::ui::Icon;
    const QString title = QStringLiteral("Data Location");
    switch (error.Number()) {
    case errCorruptDatabase:
        ShowCorruptDatabase(error);
        return;
    case rt::db::errDbNotValidPassword:
        // Never the key itself: only where it is set.
        rt::ui::MsgBox(
            QStringLiteral("The plan database\n") + path +
                QStringLiteral("\ndid not open with the key in the setting Password of section "
                               "[Database] in\n") +
                rt::settings::StoreFolder() +
                QStringLiteral("/Torvane.ini\nIt was saved with another key, or it is not a plan "
                               "database. Every user of a plan database needs the key it was saved "
                               "with in that setting."),
            Buttons::OKOnly, Icon::Exclamation, title);
        return;
    case rt::db::errDbFileInUse:
        rt::ui::MsgBox(QStringLiteral("The plan database\n") + path +
                           QStringLiteral("\nis locked by another program. Try again in a moment."),
                       Buttons::OKOnly, Icon::Exclamation, title);
        return;
    case rt::errPathFileAccess:
        rt::ui::MsgBox(error.Description(), Buttons::OKOnly, Icon::Exclamation, title);
        return;
    case rt::db::errDbUnrecognizedFormat:
        rt::ui::MsgBox(QStringLiteral("The file\n") + path + QStringLiteral("\nis not a plan database."),
                       Buttons::OKOnly, Icon::Exclamation, title);
        return;
    default:
        rt::ui::MsgBox(
            QStringLiteral("The tvn.mdb file could not be accessed at; ") + path +
                QStringLiteral(".\r\nPlease check that the file is not write protected or missing."),
            Buttons::OKOnly, Icon::Exclamation, title);
    }
}

void SetDatabaseLocationPort(DatabaseLocationPort* port) {
    gLocationPort = port;
}

DatabaseLocationPort* DatabaseLocation() {
    return gLocationPort;
}

} // namespace core

#include "core/PlanDatabase.h"

#include "core/DatabaseLocationPort.h"
#include "core/Globals.h"
#include "runtime/app/AppInfo.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/settings/Settings.h"
#include "runtime/ui/MessageBox.h"

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <iterator>
#include <mutex>
#include <optional>

namespace core {

namespace {

DatabaseLocationPort* gLocationPort = nullptr;

// The settings file as it stands: the same file, size and times, and the same text. The times alone cannot
// tell: an edit of the same length within one tick of a coarse clock leaves them all, as on a file system
// that keeps whole seconds.
struct SettingsState {
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified;
    timespec changed;
    std::optional<QByteArray> text; // empty when not read (no regular file, or too long to keep)
};

// Longer than any settings file the program writes: a longer one is read through the settings every time.
constexpr off_t kLongestKeptText = 1 << 20;

// The text of the regular file whose state st gives, opened by name: only when what opens is that very file.
std::optional<QByteArray> TextOf(const QString& file, const struct stat& st) {
    if (!S_ISREG(st.st_mode) || st.st_size > kLongestKeptText)
        return std::nullopt;
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat opened {};
    QFile f;
    std::optional<QByteArray> text;
    if (::fstat(fd, &opened) == 0 && opened.st_dev == st.st_dev && opened.st_ino == st.st_ino &&
        f.open(fd, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)) {
        text = f.read(kLongestKeptText + 1);
        if (text->size() > kLongestKeptText)
            text.reset();
    }
    ::close(fd);
    return text;
}

std::optional<SettingsState> SettingsStateOf(const QString& file) {
    struct stat st {};
    if (::stat(QFile::encodeName(file).constData(), &st) != 0)
        return std::nullopt;
    return SettingsState{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim, TextOf(file, st)};
}

bool Same(const std::optional<SettingsState>& a, const std::optional<SettingsState>& b) {
    if (!a || !b)
        return !a && !b;
    return a->device == b->device && a->inode == b->inode && a->size == b->size &&
           a->modified.tv_sec == b->modified.tv_sec && a->modified.tv_nsec == b->modified.tv_nsec &&
           a->changed.tv_sec == b->changed.tv_sec && a->changed.tv_nsec == b->changed.tv_nsec && a->text &&
           b->text && *a->text == *b->text;
}

// The password setting as last read, and its file as it stood then: every open of the plan database asks
// for it, and while the file is unchanged the setting is too, so the open looks at the file and does not
// walk to it again.
struct PasswordRead {
    QString file;
    std::optional<SettingsState> state; // empty: there was no file
    QString password;
};
std::mutex gPasswordMutex;
std::optional<PasswordRead> gPasswordRead;

// The plan database's own file: a link at path, or on the way to it, is followed only where no one but
// this user or root could have put it, so that a colleague's link in the shared folder never sends this
// user's writes into a file of theirs, and the file opened is the one that rule reached. Raises 75 naming
// the link or the change otherwise.
std::unique_ptr<rt::db::Database> PlanFileAt(const QString& path) {
    return rt::db::Database::OpenByLinkRule(path, DatabasePassword(), QStringLiteral("The plan database"));
}

// Tables every release's plan database has held from the first.
constexpr const char* kPlanTables[] = {"tblCustomer", "tblCustomerAssumptions", "tblAccessories", "tblFirm",
                                       "tblSystem"};

int PlanTablesHeld(rt::db::Database& db) {
    const QStringList tables = db.TableNames();
    int held = 0;
    for (const char* name : kPlanTables)
        held += tables.contains(QString::fromLatin1(name), Qt::CaseInsensitive) ? 1 : 0;
    return held;
}

// A keyed file with none of them is some other program's (keyed with the same key): it is no plan database,
// however sound.
bool HoldsAPlanTable(rt::db::Database& db) {
    return PlanTablesHeld(db) > 0;
}

} // namespace

QString DatabasePassword() {
    const QString app = QStringLiteral("Torvane");
    const QString file = rt::settings::StoreFolder() + QLatin1Char('/') + rt::settings::AppFile(app);
    const std::optional<SettingsState> before = SettingsStateOf(file);
    {
        std::lock_guard lock(gPasswordMutex);
        if (gPasswordRead && gPasswordRead->file == file && Same(gPasswordRead->state, before))
            return gPasswordRead->password;
    }
    const QString password =
        rt::settings::GetSetting(app, QStringLiteral("Database"), QStringLiteral("Password"),
                                 QString::fromLatin1(kDefaultDatabasePassword));
    // Kept only when the read was of that very state, and of a file the settings read (a refused one reads
    // as none, until whatever refused it is mended).
    const bool settled = Same(SettingsStateOf(file), before) &&
                         (!before || rt::settings::FileRefusal(rt::settings::AppFile(app)).isEmpty());
    std::lock_guard lock(gPasswordMutex);
    if (settled)
        gPasswordRead = PasswordRead{file, before, password};
    else
        gPasswordRead.reset();
    return password;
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
    if (soundness == Soundness::Sound) {
        if (HoldsAPlanTable(*db))
            return db;
        db.reset();
        rt::db::Database::ReleaseFile(path);
        rt::Raise(rt::db::errDbUnrecognizedFormat,
                  QStringLiteral("'%1' holds none of a plan database's tables.").arg(path));
    }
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
    // A statement or check ended past its time or memory bound says which and why.
    case rt::errOutOfMemory:
    case rt::db::errDbSqlError:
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

bool LacksAPlanTable(rt::db::Database& db) {
    return PlanTablesHeld(db) < static_cast<int>(std::size(kPlanTables));
}

void ShowPlanDatabaseUnusable(const rt::RuntimeError& error, const QString& path) {
    switch (error.Number()) {
    case rt::errPathFileAccess:
        // The link rule's text names the file and what was met on the way.
        rt::ui::MsgBox(error.Description(), rt::ui::Buttons::OKOnly, rt::ui::Icon::Exclamation,
                       QStringLiteral("Error - ") + QString::number(error.Number()));
        return;
    case errCorruptDatabase:
    case rt::db::errDbNotValidPassword:
    case rt::db::errDbFileInUse:
    case rt::db::errDbUnrecognizedFormat:
        ShowPlanDatabaseRefused(error, path);
        return;
    default:
        rt::ui::MsgBox(QStringLiteral("The plan database\n") + path +
                           QStringLiteral("\ncould not be used: ") + error.Description(),
                       rt::ui::Buttons::OKOnly, rt::ui::Icon::Exclamation,
                       QStringLiteral("Error - ") + QString::number(error.Number()));
    }
}

void SetDatabaseLocationPort(DatabaseLocationPort* port) {
    gLocationPort = port;
}

DatabaseLocationPort* DatabaseLocation() {
    return gLocationPort;
}

} // namespace core

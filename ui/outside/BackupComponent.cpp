#include "ui/outside/BackupComponent.h"

#include "runtime/app/Clock.h"
#include "runtime/db/Database.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/file/FolderOfFile.h"
#include "runtime/file/PlainFile.h"
#include "runtime/file/ReplacingFile.h"
#include "runtime/settings/Settings.h"
#include "runtime/ui/MessageBox.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <optional>
#include <sys/stat.h>

namespace {

using rt::ui::Buttons;
using rt::ui::Icon;

BackupComponent::FileChooser& Chooser() {
    static BackupComponent::FileChooser chooser;
    return chooser;
}

const QString kFilter = QStringLiteral("Plan databases (*.mdb);;All files (*)");

QString ChooseFile(int16_t mode, const QString& suggested) {
    if (Chooser())
        return Chooser()(mode, suggested);
    if (mode == BackupComponent::Backup)
        return QFileDialog::getSaveFileName(nullptr, QStringLiteral("Backup"), suggested, kFilter);
    return QFileDialog::getOpenFileName(nullptr, QStringLiteral("Restore"), suggested, kFilter);
}

QString TitleOf(int16_t mode) {
    return mode == BackupComponent::Backup ? QStringLiteral("Backup") : QStringLiteral("Restore");
}

// Copies the database source (opened read only) into a new file at to, keyed with password.
void CopyDatabase(std::unique_ptr<rt::db::Database> source, const QString& to, const QString& password) {
    const QString from = source->Path();
    auto target = rt::db::Database::Create(to, password);
    const auto closeBoth = [&] {
        target->Close();
        source->Close();
        rt::db::Database::ReleaseFile(to);
        rt::db::Database::ReleaseFile(from);
    };
    try {
        source->CopyInto(*target);
    } catch (const rt::RuntimeError&) {
        closeBoth();
        throw;
    }
    closeBoth();
}

// SQLite writes its copy only in this user's own temporary folder; the file that goes beside the
// destination is then written through its own descriptor (rt::file::ReplacingFile).
class ScratchCopy {
public:
    ScratchCopy(std::unique_ptr<rt::db::Database> source, const QString& password) {
        if (!folder_.isValid())
            throw rt::RuntimeError(rt::errPathFileAccess,
                                   QStringLiteral("No temporary folder could be made: ") +
                                       folder_.errorString());
        CopyDatabase(std::move(source), Path(), password);
    }
    QString Path() const { return folder_.filePath(QStringLiteral("copy.mdb")); }

private:
    QTemporaryDir folder_;
};

// The file a chosen backup's path names, where it is a link the user chose; for reading only.
QString FileBehind(const QString& path) {
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

// The plan database at path, opened for reading by its link rule (the program's own): a link someone else
// could have put on the way is never followed, and the file read is the one the rule reached.
std::unique_ptr<rt::db::Database> PlanDatabaseToCopy(const QString& path, const QString& password) {
    return rt::db::Database::OpenByLinkRule(path, password, QStringLiteral("The plan database"), true);
}

// The permission bits and group of what the walk to the plan database found, when db opened that very file;
// empty otherwise (the backup is then this user's alone).
std::optional<rt::file::Ownership> OwnershipOfWalked(const rt::file::WalkedPath& way,
                                                     const rt::db::Database& db) {
    struct stat st {};
    if (way.Target() < 0 || ::fstat(way.Target(), &st) != 0 || !S_ISREG(st.st_mode) ||
        !(rt::db::FileId{quint64(st.st_dev), quint64(st.st_ino)} == db.Identity()))
        return std::nullopt;
    return rt::file::Ownership{mode_t(st.st_mode & 07777), st.st_gid};
}

// Why a backup of the plan database at path cannot be made now, or empty; nothing is copied.
QString BackupRefusal(const QString& path, const QString& password) {
    QString why;
    try {
        PlanDatabaseToCopy(path, password)->Close();
    } catch (const rt::RuntimeError& e) {
        why = e.Description();
    }
    return why;
}

// Why a chosen file cannot be restored, or empty when it is a whole plan database that opens with password.
QString RestoreRefusal(const QString& file, const QString& password) {
    if (!QFileInfo(file).isFile())
        return QStringLiteral("The file could not be found.");
    QString refusal;
    try {
        // Read only: a colleague's backup is theirs, and may be readable but not writable.
        auto db = rt::db::Database::OpenReadOnly(FileBehind(file), password);
        const bool planTables = db->TableExists(QStringLiteral("tblCustomer")) &&
                                db->TableExists(QStringLiteral("tblCustomerAssumptions")) &&
                                db->TableExists(QStringLiteral("tblFirm")) &&
                                db->TableExists(QStringLiteral("tblAssumptions"));
        if (!planTables)
            refusal = QStringLiteral("It is not a plan database.");
        else if (db->IntegrityCheck() != rt::db::Database::Soundness::Sound)
            refusal = QStringLiteral("It is damaged: SQLite's integrity check found faults in it.");
        db->Close();
    } catch (const rt::RuntimeError& e) {
        // A file refused for what it holds, or a check ended past its bounds, says so itself.
        const int number = e.Number();
        refusal =
            number == rt::errPathFileAccess || number == rt::errOutOfMemory || number == rt::db::errDbSqlError
                ? e.Description()
                : QStringLiteral("It is not a plan database, or it was saved with another password.");
    }
    rt::db::Database::ReleaseFile(FileBehind(file));
    return refusal;
}

// What the check of a restored file found.
enum class Restored { Sound, NotWhole, Moved };

// Whether the file just put in place in to's folder opens with password and passes SQLite's quick check:
// it is opened in that very folder, and counts only as the file written.
Restored CheckRestored(const rt::file::FolderOfFile& to, const rt::file::ReplacingFile& file,
                       const QString& password) {
    Restored found = Restored::NotWhole;
    try {
        auto db = rt::db::Database::OpenIn(to, password);
        const rt::db::FileId opened = db->Identity();
        if (!file.Wrote(opened.device, opened.inode))
            found = Restored::Moved;
        else if (db->QuickCheck() == rt::db::Database::Soundness::Sound)
            found = Restored::Sound;
        db->Close();
    } catch (const rt::RuntimeError& e) {
        // Another file at the name as it was opened: the folder's way was changed meanwhile.
        if (e.Number() == rt::errPathFileAccess)
            found = Restored::Moved;
    }
    rt::db::Database::ReleaseFile(to);
    return found;
}

// Why the file at to's name may not be replaced by a restore now, or empty: it must be a regular file.
QString DestinationRefusal(const rt::file::FolderOfFile& to) {
    if (const QString what = to.NotPlainFile(); !what.isEmpty())
        return what +
               QStringLiteral("\nAsk whoever looks after the shared folder to put the plan database back in "
                              "place.");
    return QString();
}

// False, after a box naming the path and saying why it may not be replaced.
bool RefusedDestination(const QString& DatabasePath, const QString& why) {
    const QString prompt = QStringLiteral("Nothing was restored: the plan database\n") + DatabasePath +
                           QStringLiteral("\nis not a file a restore may replace. ") + why;
    rt::ui::MsgBox(prompt, Buttons::OKOnly, Icon::Exclamation, TitleOf(BackupComponent::Restore));
    return false;
}

// The file a restore may replace: the regular file at DatabasePath, reached through a link only where no
// one but this user or root could have put or changed the link, in its folder opened once (to), so that
// every later step is taken in the folder checked. False, after a box naming the path and saying why,
// when there is none.
bool OpenRestoreDestination(const QString& DatabasePath, rt::file::FolderOfFile& to) {
    QString why = to.Open(DatabasePath);
    if (why.isEmpty())
        why = DestinationRefusal(to);
    return why.isEmpty() || RefusedDestination(DatabasePath, why);
}

// True, after a box, when the file a restore would replace is open in another running copy.
bool RefusedAsOpenElsewhere(const rt::file::FolderOfFile& destination) {
    if (!rt::db::Database::OpenElsewhere(destination))
        return false;
    rt::ui::MsgBox(QStringLiteral("Nothing was restored: the plan database\n") + destination.Path() +
                       QStringLiteral("\nis open in another copy of Torvane (on this computer, or on another "
                                      "that shares its folder). Close the other copies, then restore again."),
                   Buttons::OKOnly, Icon::Exclamation, TitleOf(BackupComponent::Restore));
    return true;
}

// Where the last backup was written: a restore looks there first.
const QString kSettingsApp = QStringLiteral("Torvane");
const QString kBackupSection = QStringLiteral("Backup");
const QString kLastFolderKey = QStringLiteral("LastFolder");

} // namespace

QString BackupComponent::ChooseBackupToRestore(const QString& DatabasePath) {
    const QString last = rt::settings::GetSetting(kSettingsApp, kBackupSection, kLastFolderKey);
    const bool lastThere = !last.isEmpty() && QFileInfo(last).isDir();
    return ChooseFile(Restore, lastThere ? last : QFileInfo(DatabasePath).absolutePath());
}

bool BackupComponent::RefuseBackupOf(const QString& DatabasePath, const QString& Password) {
    const QString why = BackupRefusal(DatabasePath, Password);
    if (why.isEmpty())
        return false;
    rt::ui::MsgBox(QStringLiteral("The backup could not be made: ") + why, Buttons::OKOnly, Icon::Critical,
                   TitleOf(Backup));
    return true;
}

bool BackupComponent::RefuseRestoreOver(const QString& DatabasePath) {
    rt::file::FolderOfFile destination;
    return !OpenRestoreDestination(DatabasePath, destination) || RefusedAsOpenElsewhere(destination);
}

void BackupComponent::SetFileChooser(FileChooser chooser) {
    Chooser() = std::move(chooser);
}

bool BackupComponent::BackupOrRestore(int16_t mode, const QString& ProductName, const QString& DatabasePath,
                                      const QString& DatabaseName, const QString& BackupName,
                                      const QString& Password, const QString& SettingsName,
                                      QVariant& Result) {
    Q_UNUSED(ProductName);
    Q_UNUSED(DatabaseName);
    Q_UNUSED(SettingsName);
    Result = false;
    const QString title = TitleOf(mode);
    if (DatabasePath.trimmed().isEmpty()) {
        rt::ui::MsgBox(QStringLiteral("The location of the plan database is not set. Choose it under "
                                      "Tools, Database Setting, then try again."),
                       Buttons::OKOnly, Icon::Exclamation, title);
        return false;
    }
    const QFileInfo database(DatabasePath);
    if (mode == Backup) {
        // Walked a name at a time, as the copy reads it: a path longer than the system takes whole is found.
        const rt::file::WalkedPath way(DatabasePath);
        if (way.Resolution().refusal.isEmpty() && !way.Resolution().found) {
            const int missing = way.Missing() ? way.Missing() : ENOENT;
            // A link that leads nowhere or a folder that shuts the user out is told as the walk met it.
            const QString why = way.Blocked();
            rt::ui::MsgBox(QStringLiteral("The plan database could not be found:\n") + DatabasePath +
                               (!why.isEmpty()      ? QLatin1Char('\n') + why
                                : missing == ENOENT ? QString()
                                                    : QStringLiteral("\n(%1)").arg(
                                                          QString::fromLocal8Bit(std::strerror(missing)))),
                           Buttons::OKOnly, Icon::Exclamation, title);
            return false;
        }
        const QString suggested = database.absolutePath() + QLatin1Char('/') +
                                  QFileInfo(BackupName).completeBaseName() + QStringLiteral(" backup ") +
                                  rt::Now().date().toString(QStringLiteral("yyyy-MM-dd")) +
                                  QStringLiteral(".mdb");
        const QString target = ChooseFile(mode, suggested);
        if (target.isEmpty())
            return false;
        if (rt::db::Database::SameFile(target, DatabasePath)) {
            rt::ui::MsgBox(QStringLiteral("A backup cannot replace the plan database itself. Choose "
                                          "another file."),
                           Buttons::OKOnly, Icon::Exclamation, title);
            return false;
        }
        try {
            // The backup's folder is opened once, as chosen, and written in through that: a colleague who
            // may write above it and swaps it for a link meanwhile never gets the copy.
            rt::file::FolderOfFile to;
            if (const QString why = to.Open(target); !why.isEmpty())
                throw rt::RuntimeError(rt::errPathFileAccess, why);
            auto source = PlanDatabaseToCopy(DatabasePath, Password);
            // The built-in key protects nothing: a backup is kept from those the database is kept from. It
            // takes the database's group; where this user cannot give that group, its group gets nothing,
            // as this user's own group may be wider than the database's.
            const auto own = OwnershipOfWalked(way, *source);
            const ScratchCopy copy(std::move(source), Password);
            struct stat there {};
            if (to.Look(there) && S_ISDIR(there.st_mode))
                throw rt::RuntimeError(rt::errPathFileAccess, to.NotPlainFile());
            rt::file::ReplacingFile file(to);
            file.Fill(copy.Path());
            // Read and write only: a set-user-ID or set-group-ID bit on the database is no backup's.
            rt::file::Ownership kept{mode_t((own ? own->mode : 0600) & 0660), own ? own->group : 0};
            try {
                file.SetOwnership(kept, own.has_value());
            } catch (const rt::RuntimeError&) {
                kept.mode &= 0600;
                file.SetOwnership(kept, false);
            }
            rt::db::Database::ReleaseFile(target);
            file.Commit();
        } catch (const rt::RuntimeError& e) {
            rt::ui::MsgBox(QStringLiteral("The backup could not be made: ") + e.Description(),
                           Buttons::OKOnly, Icon::Critical, title);
            return false;
        }
        QString why;
        const bool kept = rt::settings::SaveSetting(kSettingsApp, kBackupSection, kLastFolderKey,
                                                    QFileInfo(target).absolutePath(), &why);
        rt::ui::MsgBox(QStringLiteral("The plan database was backed up to\n") + target, Buttons::OKOnly,
                       Icon::Information, title);
        if (!kept)
            rt::ui::MsgBox(why +
                               QStringLiteral("\n\nThe next backup does not start in this backup's folder."),
                           Buttons::OKOnly, Icon::Exclamation, title);
        Result = true;
        return true;
    }

    const QString source = restoreSource_.isEmpty() ? ChooseBackupToRestore(DatabasePath) : restoreSource_;
    if (source.isEmpty())
        return false;
    if (rt::db::Database::SameFile(source, DatabasePath)) {
        rt::ui::MsgBox(QStringLiteral("That file is the plan database in use. Choose a backup."),
                       Buttons::OKOnly, Icon::Exclamation, title);
        return false;
    }
    const QString refusal = RestoreRefusal(source, Password);
    if (!refusal.isEmpty()) {
        rt::ui::MsgBox(QStringLiteral("Nothing was restored from\n") + source + QStringLiteral("\n") +
                           refusal,
                       Buttons::OKOnly, Icon::Exclamation, title);
        return false;
    }
    // The folder of the file to replace is opened once, before the copy: every later step is taken in the
    // folder checked, whatever a colleague puts at its path or on the way to it meanwhile.
    rt::file::FolderOfFile destination;
    if (!OpenRestoreDestination(DatabasePath, destination))
        return false;
    // An earlier restore of this user's killed part way left its copies here.
    rt::file::RemoveLeftStages(destination.Descriptor(), destination.Name());
    try {
        const QString changed = QStringLiteral("The backup changed while it was read. Restore it again.");
        std::unique_ptr<rt::db::Database> backup;
        try {
            backup = rt::db::Database::OpenReadOnly(FileBehind(source), Password);
        } catch (const rt::RuntimeError& e) {
            // Another file put at its name since it was checked.
            if (e.Number() == rt::errPathFileAccess)
                throw rt::RuntimeError(rt::errPathFileAccess, changed);
            throw;
        }
        const ScratchCopy copy(std::move(backup), Password);
        // What replaces the database is this copy, so it is the copy that must be whole: the backup's
        // owner may have changed the backup since it was checked.
        if (!RestoreRefusal(copy.Path(), Password).isEmpty())
            throw rt::RuntimeError(rt::errPathFileAccess, changed);
        // Looked at again as late as it can be: another copy may have opened the database since the main
        // window's check, or since the backup was chosen; a colleague may have put something else at its
        // name.
        if (const QString why = DestinationRefusal(destination); !why.isEmpty())
            return RefusedDestination(DatabasePath, why);
        if (RefusedAsOpenElsewhere(destination))
            return false;
        rt::file::ReplacingFile file(destination);
        file.Fill(copy.Path());
        // The rest of the team must still be able to open and save what replaces their database; a
        // set-user-ID, set-group-ID or execute bit it had is no database's.
        auto own = rt::file::OwnershipOf(destination);
        if (!own) {
            const QString what = destination.NotPlainFile();
            throw rt::RuntimeError(
                rt::errPathFileAccess,
                what.isEmpty()
                    ? QStringLiteral("%1 was replaced while it was looked at.").arg(destination.Path())
                    : what);
        }
        own->mode &= 0666;
        file.SetOwnership(*own, true);
        file.KeepReplaced();
        rt::db::Database::ReleaseFile(DatabasePath);
        rt::db::Database::ReleaseFile(destination);
        file.Commit();
        const Restored restored = CheckRestored(destination, file, Password);
        if (restored != Restored::Sound) {
            if (!file.Restore()) {
                rt::ui::MsgBox(QStringLiteral("The restored plan database\n") + destination.Path() +
                                   QStringLiteral("\ndid not open whole, and the database it replaced could "
                                                  "not be put back. Restore another backup."),
                               Buttons::OKOnly, Icon::Critical, title);
                return false;
            }
            throw rt::RuntimeError(
                rt::errPathFileAccess,
                restored == Restored::Moved
                    ? QStringLiteral(
                          "Someone who may write in its folder, or in a folder on the way to it, put another "
                          "file at its name or moved its folder while the restored file was checked. "
                          "Restore again.")
                    : QStringLiteral("The restored file did not open whole."));
        }
    } catch (const rt::RuntimeError& e) {
        rt::ui::MsgBox(QStringLiteral("The restore failed; the plan database was left as it was. ") +
                           e.Description(),
                       Buttons::OKOnly, Icon::Critical, title);
        return false;
    }
    rt::ui::MsgBox(QStringLiteral("The plan database was restored from\n") + source, Buttons::OKOnly,
                   Icon::Information, title);
    Result = true;
    return true;
}

#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>

// Backs up the plan database into a file the user chooses, or restores it from one. Copies go through
// SQLite's online backup, so the copy is a consistent database even while other handles are open.
class BackupComponent {
public:
    enum Mode : int16_t { Backup = 0, Restore = 1 };

    // Asks the user for the file: where to write the backup (suggested is a proposed path), or which
    // backup to restore (suggested is the folder to start in). Empty means the user cancelled.
    using FileChooser = std::function<QString(int16_t mode, const QString& suggested)>;
    // Replaces the file dialogs (tests); empty restores them.
    static void SetFileChooser(FileChooser chooser);

    // Answers true, after a box saying why ("The backup could not be made: ..."), when the plan database at
    // DatabasePath cannot be read by the program's link rule (rt::db::Database::OpenByLinkRule: reached
    // through a link someone else could have put there, missing, not opening with Password). Copies
    // nothing.
    static bool RefuseBackupOf(const QString& DatabasePath, const QString& Password);
    // Asks which backup to restore, starting in the folder of DatabasePath; empty when the user cancelled.
    static QString ChooseBackupToRestore(const QString& DatabasePath);
    // Answers true, after a box naming the path and saying why, when a restore must not replace the file at
    // DatabasePath: it is reached through a link that someone other than this user or root could have put
    // or changed, it is not a regular file (a pipe, a device, a folder), something on the way to it was
    // replaced while it was looked at, or another running copy has it open (the restore would pull the file
    // from under it). Never waits on the file.
    static bool RefuseRestoreOver(const QString& DatabasePath);
    // The file the next restore copies from, chosen beforehand; a restore without one asks.
    void SetRestoreSource(const QString& file) { restoreSource_ = file; }

    // Does the work before it returns. Every outcome but a cancelled choice is told in a box. A restore
    // replaces the regular file at DatabasePath (never a file reached through a link RefuseRestoreOver
    // refuses), in its folder opened once as that check passed it, whatever is put at the folder's path
    // meanwhile, only with a file that opens with Password, holds the plan tables and passes
    // SQLite's integrity check; the restored file keeps the replaced one's permissions and group, and the
    // replaced one is kept until the restored one has opened whole. A backup gets the database's
    // permissions less any for others, and reads the database by its link rule, as RefuseBackupOf: one box
    // tells that it was made, or why not. Either file is written privately and put in place in one step
    // (rt::file::ReplacingFile). Result gets true when the copy was made.
    bool BackupOrRestore(int16_t mode, const QString& ProductName, const QString& DatabasePath,
                         const QString& DatabaseName, const QString& BackupName, const QString& Password,
                         const QString& SettingsName, QVariant& Result);

private:
    QString restoreSource_;
};

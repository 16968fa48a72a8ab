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

    // Asks which backup to restore, starting in the folder of DatabasePath; empty when the user cancelled.
    static QString ChooseBackupToRestore(const QString& DatabasePath);
    // A restore while another running copy has the plan database open would pull the file from under it:
    // says so in a box and answers true when DatabasePath is open elsewhere.
    static bool RefuseRestoreWhileOpenElsewhere(const QString& DatabasePath);
    // The file the next restore copies from, chosen beforehand; a restore without one asks.
    void SetRestoreSource(const QString& file) { restoreSource_ = file; }

    // Does the work before it returns. Every outcome but a cancelled choice is told in a box. A restore
    // replaces DatabasePath only with a file that opens with Password, holds the plan tables and passes
    // SQLite's integrity check; the restored file keeps the replaced one's permissions and group, and the
    // replaced one is kept until the restored one has opened whole. A backup gets the database's
    // permissions less any for others. Either file is written privately and put in place in one step
    // (rt::file::ReplacingFile). Result gets true when the copy was made.
    bool BackupOrRestore(int16_t mode, const QString& ProductName, const QString& DatabasePath,
                         const QString& DatabaseName, const QString& BackupName, const QString& Password,
                         const QString& SettingsName, QVariant& Result);

private:
    QString restoreSource_;
};

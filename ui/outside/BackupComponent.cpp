#include "ui/outside/BackupComponent.h"

#include "runtime/app/Clock.h"
#include "runtime/db/Database.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/settings/Settings.h"
#include "runtime/ui/MessageBox.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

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

// Copies the database at from (opened with password) into a new file at to, keyed the same.
void CopyDatabase(const QString& from, const QString& to, const QString& password) {
    QFile::remove(to);
    auto source = rt::db::Database::Open(from, password);
    auto target = rt::db::Database::Create(to, password);
    const auto closeBoth = [&] {
        target->Close();
        source->Close();
        rt::db::Database::ReleaseFile(to);
    };
    try {
        source->CopyInto(*target);
    } catch (const rt::RuntimeError&) {
        closeBoth();
        QFile::remove(to);
        throw;
    }
    closeBoth();
}

// Puts the finished copy in place of path in one step, so that path is either the old file or the new.
void ReplaceFile(const QString& copy, const QString& path) {
    std::error_code ec;
    std::filesystem::rename(QFile::encodeName(copy).toStdString(), QFile::encodeName(path).toStdString(), ec);
    if (ec) {
        QFile::remove(copy);
        throw rt::RuntimeError(rt::db::errDbCannotOpen, QString::fromStdString(ec.message()));
    }
}

// Why a chosen file cannot be restored, or empty when it is a plan database that opens with password.
QString RestoreRefusal(const QString& file, const QString& password) {
    if (!QFileInfo(file).isFile())
        return QStringLiteral("The file could not be found.");
    try {
        auto db = rt::db::Database::Open(file, password);
        const bool planTables = db->TableExists(QStringLiteral("tblCustomer")) &&
                                db->TableExists(QStringLiteral("tblCustomerAssumptions")) &&
                                db->TableExists(QStringLiteral("tblFirm")) &&
                                db->TableExists(QStringLiteral("tblAssumptions"));
        db->Close();
        rt::db::Database::ReleaseFile(file);
        if (!planTables)
            return QStringLiteral("It is not a plan database.");
    } catch (const rt::RuntimeError&) {
        rt::db::Database::ReleaseFile(file);
        return QStringLiteral("It is not a plan database, or it was saved with another password.");
    }
    return QString();
}

QString PartialName(const QString& path) {
    return path + QStringLiteral(".partial");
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

bool BackupComponent::RefuseRestoreWhileOpenElsewhere(const QString& DatabasePath) {
    if (!rt::db::Database::OpenElsewhere(DatabasePath))
        return false;
    rt::ui::MsgBox(QStringLiteral("Nothing was restored: the plan database\n") + DatabasePath +
                       QStringLiteral("\nis open in another copy of Torvane (on this computer, or on another "
                                      "that shares its folder). Close the other copies, then restore again."),
                   Buttons::OKOnly, Icon::Exclamation, TitleOf(Restore));
    return true;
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
    if (mode == Backup && !database.isFile()) {
        rt::ui::MsgBox(QStringLiteral("The plan database could not be found:\n") + DatabasePath,
                       Buttons::OKOnly, Icon::Exclamation, title);
        return false;
    }

    if (mode == Backup) {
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
            CopyDatabase(DatabasePath, PartialName(target), Password);
            rt::db::Database::ReleaseFile(target);
            ReplaceFile(PartialName(target), target);
        } catch (const rt::RuntimeError& e) {
            // The user chose the backup's name; the file it is written to first is the program's own affair.
            QString why = e.Description();
            why.replace(PartialName(target), target);
            rt::ui::MsgBox(QStringLiteral("The backup could not be made: ") + why, Buttons::OKOnly,
                           Icon::Critical, title);
            return false;
        }
        rt::settings::SaveSetting(kSettingsApp, kBackupSection, kLastFolderKey,
                                  QFileInfo(target).absolutePath());
        rt::ui::MsgBox(QStringLiteral("The plan database was backed up to\n") + target, Buttons::OKOnly,
                       Icon::Information, title);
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
    if (RefuseRestoreWhileOpenElsewhere(DatabasePath))
        return false;
    try {
        CopyDatabase(source, PartialName(DatabasePath), Password);
        rt::db::Database::ReleaseFile(DatabasePath);
        ReplaceFile(PartialName(DatabasePath), DatabasePath);
    } catch (const rt::RuntimeError& e) {
        QFile::remove(PartialName(DatabasePath));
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

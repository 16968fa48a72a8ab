#include "core/modMain_Startup.h"

#include "core/ErrorLocation.h"
#include "core/Globals.h"
#include "core/PlanDatabase.h"
#include "core/StartupWindowsPort.h"
#include "core/VersionUpgrade.h"
#include "core/mdlRegistry.h"
#include "core/modMain.h"
#include "core/modMain_Database.h"
#include "core/modSettingsCheck.h"
#include "outside/UpdateAgent.h"
#include "outside/VirtualisationChecker.h"
#include "runtime/app/AppInfo.h"
#include "runtime/file/FolderOfFile.h"
#include "runtime/file/ReplacingFile.h"
#include "runtime/num/Parse.h"
#include "runtime/num/Rounding.h"
#include "runtime/settings/Settings.h"
#include "runtime/ui/MessageBox.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <new>
#include <optional>

namespace modMain {

namespace {

// The installed revision; empty, after a box naming the setting, when the setting holds no revision.
std::optional<int16_t> InstalledRevision() {
    const QVariant value = mdlRegistry::ReadRegistryValue(
        mdlRegistry::HKEY_LOCAL_MACHINE, QString::fromLatin1(kRevisionKey), QStringLiteral("Revision"));
    if (!value.isValid())
        return int16_t(0);
    try {
        if (value.typeId() == QMetaType::Int)
            return rt::CheckedInt16(value.toInt());
        return rt::CInt(rt::Val(value.toString()));
    } catch (const rt::RuntimeError& e) {
        if (e.Number() != rt::errOverflow)
            throw;
    }
    rt::ui::MsgBox(QStringLiteral("The setting Revision of [") + QString::fromLatin1(kRevisionKey) +
                       QStringLiteral("] in\n") + rt::settings::StoreFolder() +
                       QStringLiteral("/HKEY_LOCAL_MACHINE.ini\nholds ") + value.toString() +
                       QStringLiteral(", which is no revision number (0 to 32767). No update installer is "
                                      "offered until it is put right."),
                   rt::ui::Buttons::OKOnly, rt::ui::Icon::Exclamation, rt::ProductName());
    return std::nullopt;
}

// A line break or other control character in the stored path: the setting was damaged or mistyped.
bool HoldsControlCharacter(const QString& path) {
    for (const QChar c : path)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

// The path with each control character written as its code, so the box shows where it is.
QString Visible(const QString& path) {
    QString shown;
    for (const QChar c : path)
        shown += c.category() == QChar::Other_Control
                     ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))
                     : QString(c);
    return shown;
}

// Every settings file the program keeps, each its user's alone. One that is not a file (a pipe there would
// hold start-up for ever) or cannot be made the user's alone is named with why, and the program ends: it
// could neither read the plan database's key and location nor keep the user's choices.
bool SettingsFilesUsable() {
    using namespace rt::settings;
    QStringList refused;
    for (const QString& file : {HiveFile(Hive::CurrentUser), HiveFile(Hive::LocalMachine),
                                AppFile(QStringLiteral("Torvane")), AppFile(QStringLiteral("Orv"))}) {
        const QString why = FileRefusal(file);
        if (!why.isEmpty())
            refused << StoreFolder() + QLatin1Char('/') + file + QLatin1Char('\n') + why + QLatin1Char('.');
    }
    if (refused.isEmpty())
        return true;
    rt::ui::MsgBox(
        (refused.size() == 1 ? QStringLiteral("The settings file\n")
                             : QStringLiteral("The settings files\n")) +
            refused.join(QStringLiteral("\n\n")) + QStringLiteral("\n\n") + rt::ProductName() +
            QStringLiteral(" keeps the plan database's location and key in its settings files, each "
                           "a file its user alone may read. Put that right, then start ") +
            rt::ProductName() + QStringLiteral(" again."),
        rt::ui::Buttons::OKOnly, rt::ui::Icon::Exclamation, rt::ProductName());
    return false;
}

// What a restore of this user's killed part way left beside the plan database (a copy of the file it
// replaced among it) goes; nothing of another user's is touched.
void RemoveLeftRestores() {
    rt::file::FolderOfFile folder;
    if (folder.Open(gDatabasePath).isEmpty())
        rt::file::RemoveLeftStages(folder.Descriptor(), folder.Name());
}

quintptr InstanceHandle() {
    return static_cast<quintptr>(QCoreApplication::applicationPid());
}

} // namespace

void Main() {
    try {
        if (!modSettingsCheck::CheckRegionalSettings(true))
            return;
        if (!SettingsFilesUsable()) {
            rt::EndProgram();
            return;
        }

        gDatabasePath =
            mdlRegistry::ReadRegistryValue(mdlRegistry::HKEY_CURRENT_USER, QString::fromLatin1(kSettingsKey),
                                           QStringLiteral("DBPath"))
                .toString();
        const QString databaseFolder = core::DatabaseFolderOf(gDatabasePath);

        VirtualisationChecker& checker = TheVirtualisationChecker();
        // The program writes only in this user's own folder: the program folder, which several users may
        // share, is only read.
        rt::MakeUserDataPath();
        const bool userFolderUsable =
            checker.CheckFolder(rt::UserDataPath(), InstanceHandle(), true, QString());
        bool databaseFolderUsable = false;
        if (HoldsControlCharacter(gDatabasePath))
            rt::ui::MsgBox(
                QStringLiteral("The plan database's location holds a line break or another control "
                               "character:\n") +
                    Visible(gDatabasePath) + QStringLiteral("\nChoose the file tvn.mdb."),
                rt::ui::Buttons::OKOnly, rt::ui::Icon::Exclamation, QStringLiteral("Data Location"));
        else
            // The checker's own box tells what its walk met: a folder missing, shut or behind a dead link.
            databaseFolderUsable = checker.CheckFolder(databaseFolder, InstanceHandle(), true, QString());
        if (!userFolderUsable) {
            rt::EndProgram();
            return;
        }
        // Only the setting is wrong: the user can point it at the file, as for a missing file.
        if (!databaseFolderUsable && !AskForLocation()) {
            rt::EndProgram();
            return;
        }

        CheckDatabase();
        RemoveLeftRestores();

        int16_t agentResult = 0;
        TheUpdateAgent().RunUpdateCheck(rt::AppPath() + QLatin1Char('/'),
                                        QFileInfo(rt::AppExeName()).baseName(), rt::ProductName(),
                                        gDatabasePath, core::DatabasePassword(), agentResult);
        core::StartupWindowsPort* windows = core::StartupWindows();
        if (agentResult == 1) {
            if (windows)
                windows->UnloadMainWindow();
            return;
        }

        if (windows)
            windows->ShowSplash();
        CheckForUpgrade();
        gStartupComplete = true;
    } catch (const rt::RuntimeError& e) {
        ReportError(e, QString::fromLatin1(ErrorLocation::Main));
    } catch (const std::bad_alloc&) {
        ReportError(std::current_exception(), QString::fromLatin1(ErrorLocation::Main));
    }
}

void CheckForUpgrade() {
    const std::optional<int16_t> revision = InstalledRevision();
    if (revision)
        VersionUpgrade().UpgradeRequired(rt::ProductName(), *revision, core::DatabaseFolderOf(gDatabasePath));
}

} // namespace modMain

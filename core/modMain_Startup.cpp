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
#include "runtime/num/Parse.h"
#include "runtime/num/Rounding.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace modMain {

namespace {

int16_t InstalledRevision() {
    const QVariant value = mdlRegistry::ReadRegistryValue(
        mdlRegistry::HKEY_LOCAL_MACHINE, QString::fromLatin1(kRevisionKey), QStringLiteral("Revision"));
    if (!value.isValid())
        return 0;
    if (value.typeId() == QMetaType::Int)
        return rt::CheckedInt16(value.toInt());
    return rt::CInt(rt::Val(value.toString()));
}

quintptr InstanceHandle() {
    return static_cast<quintptr>(QCoreApplication::applicationPid());
}

} // namespace

void Main() {
    try {
        if (!modSettingsCheck::CheckRegionalSettings(true))
            return;

        gDatabasePath =
            mdlRegistry::ReadRegistryValue(mdlRegistry::HKEY_CURRENT_USER, QString::fromLatin1(kSettingsKey),
                                           QStringLiteral("DBPath"))
                .toString();
        const QString databaseFolder = core::DatabaseFolderOf(gDatabasePath);

        VirtualisationChecker& checker = TheVirtualisationChecker();
        const bool programFolderUsable =
            checker.CheckFolder(rt::AppPath(), InstanceHandle(), true, QString());
        const bool databaseFolderUsable =
            checker.CheckFolder(databaseFolder, InstanceHandle(), true, QString());
        if (!programFolderUsable || !databaseFolderUsable) {
            rt::EndProgram();
            return;
        }

        CheckDatabase();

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
    }
}

void CheckForUpgrade() {
    const int16_t revision = InstalledRevision();
    VersionUpgrade().UpgradeRequired(rt::ProductName(), revision, core::DatabaseFolderOf(gDatabasePath));
}

} // namespace modMain

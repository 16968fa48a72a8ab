#include "core/Globals.h"
#include "core/StartupWindowsPort.h"
#include "core/VersionUpgrade.h"
#include "core/modMain_Database.h"
#include "core/modMain_Startup.h"
#include "core/modSettingsCheck.h"
#include "outside/UpdateAgent.h"
#include "outside/VirtualisationChecker.h"
#include "runtime/app/AppInfo.h"
#include "runtime/settings/Settings.h"
#include "runtime/ui/MessageBox.h"
#include "tests/support/PlanDbFixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

using rt::ui::Answer;
using rt::ui::Buttons;
using rt::ui::Icon;
using test_support::PlanDbFixture;

class FakeWindows : public core::StartupWindowsPort {
public:
    void ShowSplash() override {
        ++splashShown;
        // Start-up is not complete while the splash's activation runs.
        completeAtSplash = gStartupComplete;
    }
    void UnloadMainWindow() override { ++mainUnloaded; }
    bool MainWindowOpen() override { return mainOpen; }
    void CloseMainWindow() override { ++mainClosed; }
    int splashShown = 0;
    bool completeAtSplash = true;
    int mainUnloaded = 0;
    bool mainOpen = false;
    int mainClosed = 0;
};

const QString kCurrentUserKey = QString::fromLatin1(modMain::kSettingsKey);
const QString kMachineKey = QString::fromLatin1(modMain::kRevisionKey);

// The program folder holds Databases/tvn.mdb; the settings start empty; the locale is en_GB.
class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        rt::SetAppPathForTests(plan.Folder());
        core::SetStartupWindowsPort(&windows);
        rt::SetEndProgramAction([this] { ++programEnds; });
        VersionUpgrade::SetInstallerStarter([this](const QString& path) {
            started << path;
            return installerStarts;
        });
        modSettingsCheck::SetUserLocaleForTests(QLocale(QLocale::English, QLocale::UnitedKingdom));
        gDatabasePath.clear();
        gStartupComplete = false;
    }
    void TearDown() override {
        modSettingsCheck::SetUserLocaleForTests(std::nullopt);
        VersionUpgrade::SetInstallerStarter({});
        rt::SetEndProgramAction({});
        core::SetStartupWindowsPort(nullptr);
        rt::SetAppPathForTests(QString());
        TheVirtualisationChecker().setDebugMode(false);
    }
    static void SetDbPath(const QString& path) {
        rt::settings::CreateKey(rt::settings::Hive::CurrentUser, kCurrentUserKey);
        rt::settings::WriteValue(rt::settings::Hive::CurrentUser, kCurrentUserKey, QStringLiteral("DBPath"),
                                 path);
    }
    static void SetRevision(const QVariant& revision) {
        rt::settings::CreateKey(rt::settings::Hive::LocalMachine, kMachineKey);
        rt::settings::WriteValue(rt::settings::Hive::LocalMachine, kMachineKey, QStringLiteral("Revision"),
                                 revision);
    }
    void PutInstaller(const QString& name) {
        QDir(plan.Folder()).mkpath(QStringLiteral("Databases/Updates"));
        QFile f(plan.Folder() + QStringLiteral("/Databases/Updates/") + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QString ErrorLog() const {
        QFile f(plan.Folder() + QStringLiteral("/Error log.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    PlanDbFixture plan{QStringLiteral("Databases/tvn.mdb")};
    FakeWindows windows;
    rt::ui::RecordingMessageBoxService boxes;
    int programEnds = 0;
    QStringList started;
    bool installerStarts = true;
};

TEST_F(Startup, RefusesAnyLocaleButEnglishUnitedKingdom) {
    modSettingsCheck::SetUserLocaleForTests(QLocale(QLocale::English, QLocale::UnitedStates));
    modMain::Main();
    ASSERT_EQ(boxes.Calls.size(), 1u);
    const auto& box = boxes.Calls[0];
    EXPECT_EQ(box.title, QStringLiteral("Invalid Regional Settings"));
    EXPECT_EQ(box.icon, Icon::Exclamation);
    EXPECT_EQ(box.buttons, Buttons::OKOnly);
    EXPECT_EQ(
        box.prompt,
        QStringLiteral("Your regional settings are currently set to; English (United States). \r\nTorvane "
                       "requires that the regional settings are set to 'English (United Kingdom)' or "
                       "English (British).\r\nPlease change your settings through Control Panel before "
                       "running the application."));
    EXPECT_EQ(windows.splashShown, 0);
    EXPECT_FALSE(gStartupComplete);
    EXPECT_TRUE(gDatabasePath.isEmpty()) << "nothing after the check runs";

    // The check alone, as other callers use it.
    struct Row {
        QLocale locale;
        bool accepted;
    };
    const Row rows[] = {{QLocale(QLocale::English, QLocale::UnitedKingdom), true},
                        {QLocale(QLocale::English, QLocale::Ireland), false},
                        {QLocale(QLocale::German, QLocale::Germany), false},
                        {QLocale::c(), false}};
    for (const Row& r : rows) {
        modSettingsCheck::SetUserLocaleForTests(r.locale);
        rt::ui::RecordingMessageBoxService quiet;
        EXPECT_EQ(modSettingsCheck::CheckRegionalSettings(false), r.accepted)
            << r.locale.name().toStdString();
        EXPECT_TRUE(quiet.Calls.empty());
    }
    modSettingsCheck::SetUserLocaleForTests(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(modSettingsCheck::GetLocaleString(modSettingsCheck::LOCALE_USER_DEFAULT,
                                                modSettingsCheck::LOCALE_SLANGUAGE),
              QStringLiteral("English (United Kingdom)"));
    EXPECT_EQ(modSettingsCheck::GetLocaleString(modSettingsCheck::LOCALE_USER_DEFAULT, 0x1001), QString());
}

// A fresh install: no DBPath, so the default file is used and remembered; the splash comes up and start-up
// completes after it.
TEST_F(Startup, MissingDatabasePathFallsBackToTheDefaultAndCompletes) {
    TheVirtualisationChecker().setDebugMode(true);
    modMain::Main();
    EXPECT_EQ(gDatabasePath, plan.Path());
    EXPECT_EQ(
        rt::settings::ReadValue(rt::settings::Hive::CurrentUser, kCurrentUserKey, QStringLiteral("DBPath")),
        QVariant(plan.Path()));
    // The checker was asked about the program folder, then about an empty database folder.
    QStringList checked;
    for (const auto& b : boxes.Calls)
        if (b.prompt.startsWith(QStringLiteral("Checking folder: ")))
            checked << b.prompt.mid(17);
    EXPECT_EQ(checked, (QStringList{plan.Folder(), QString()}));
    EXPECT_EQ(windows.splashShown, 1);
    EXPECT_FALSE(windows.completeAtSplash);
    EXPECT_TRUE(gStartupComplete);
    EXPECT_EQ(programEnds, 0);
    EXPECT_TRUE(ErrorLog().isEmpty());
}

TEST_F(Startup, DatabaseFolderGivenToTheChecker) {
    TheVirtualisationChecker().setDebugMode(true);
    struct Row {
        QString dbPath;
        QString folder;
    };
    const Row rows[] = {
        {plan.Path(), plan.Folder() + QStringLiteral("/Databases/")},
        {QStringLiteral("/tvn.mdb"), QString()}, // 8 characters
        {QStringLiteral("tvn.mdb"), QString()},
    };
    for (const Row& r : rows) {
        SetDbPath(r.dbPath);
        boxes.Calls.clear();
        modMain::Main();
        ASSERT_GE(boxes.Calls.size(), 4u) << r.dbPath.toStdString();
        EXPECT_EQ(boxes.Calls[2].prompt, QStringLiteral("Checking folder: ") + r.folder)
            << r.dbPath.toStdString();
    }
}

TEST_F(Startup, RefusedFolderEndsTheProgramAfterBothChecks) {
    TheVirtualisationChecker().setDebugMode(true);
    SetDbPath(plan.Folder() + QStringLiteral("/nowhere/tvn.mdb"));
    modMain::Main();
    QStringList prompts;
    for (const auto& b : boxes.Calls)
        prompts << b.prompt;
    const QString folder = plan.Folder() + QStringLiteral("/nowhere/");
    EXPECT_EQ(prompts, (QStringList{QStringLiteral("Checking folder: ") + plan.Folder(),
                                    QStringLiteral("Folder accepted: ") + plan.Folder(),
                                    QStringLiteral("Checking folder: ") + folder,
                                    QStringLiteral("Folder refused: ") + folder,
                                    QStringLiteral("The folder ") + folder +
                                        QStringLiteral(" is missing or cannot be written to.")}));
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(windows.splashShown, 0);
    EXPECT_FALSE(gStartupComplete);
}

TEST_F(Startup, UpdateAgentCanEndTheProgramBeforeTheSplash) {
    rt::settings::SaveSetting(QString::fromLatin1(kUpdateAgentApp), QString::fromLatin1(kUpdateAgentSection),
                              QStringLiteral("Torvane"), QStringLiteral("UpdateTVN09.exe"));
    modMain::Main();
    EXPECT_EQ(windows.mainUnloaded, 1);
    EXPECT_EQ(windows.splashShown, 0);
    EXPECT_FALSE(gStartupComplete);
    EXPECT_TRUE(boxes.Calls.empty());
}

// Installers named with the product code and a two-digit revision, against the installed revision.
TEST_F(Startup, UpdateInstallerQuestion) {
    struct Row {
        const char* installer; // nullptr: no Updates folder
        QVariant revision;     // invalid: missing
        bool asked;
    };
    const Row rows[] = {
        {"UpdateTVN07.exe", QStringLiteral("7"), false},
        {"UpdateTVN07.exe", QStringLiteral("6"), true},
        {"UpdateTVN07.exe", 6, true},
        {"UpdateTVN01.exe", QVariant(), true},
        {"UpdateTVN00.exe", QVariant(), false},
        {"updatetvn12.EXE", QStringLiteral("11"), true}, // names compared without regard to case
        {"UpdateHDN09.exe", QVariant(), false},          // another product's installer
        {nullptr, QVariant(), false},
    };
    for (const Row& r : rows) {
        const std::string label = r.installer ? r.installer : "(no Updates folder)";
        QDir(plan.Folder() + QStringLiteral("/Databases/Updates")).removeRecursively();
        QFile::remove(QDir(rt::settings::StoreFolder()).filePath(QStringLiteral("HKEY_LOCAL_MACHINE.ini")));
        if (r.installer)
            PutInstaller(QString::fromLatin1(r.installer));
        if (r.revision.isValid())
            SetRevision(r.revision);
        boxes.Calls.clear();
        programEnds = 0;
        started.clear();
        boxes.Script(Answer::No);
        gDatabasePath = plan.Path();
        modMain::CheckForUpgrade();
        boxes.Scripted.clear();
        ASSERT_EQ(boxes.Calls.size(), r.asked ? 1u : 0u) << label;
        EXPECT_EQ(programEnds, r.asked ? 1 : 0) << label;
        EXPECT_TRUE(started.isEmpty()) << label;
        if (r.asked) {
            EXPECT_EQ(boxes.Calls[0].prompt,
                      QStringLiteral("Your Torvane needs updating to the latest "
                                     "version.\r\n\r\nDo you want to install it now ?"));
            EXPECT_EQ(boxes.Calls[0].buttons, Buttons::YesNo);
            EXPECT_EQ(boxes.Calls[0].icon, Icon::Question);
            EXPECT_EQ(boxes.Calls[0].title, QStringLiteral("Torvane"));
        }
    }
}

TEST_F(Startup, YesStartsTheInstallerThenTheProgramEnds) {
    PutInstaller(QStringLiteral("UpdateTVN05.exe"));
    gDatabasePath = plan.Path();
    boxes.Script(Answer::Yes);
    modMain::CheckForUpgrade();
    EXPECT_EQ(started, (QStringList{plan.Folder() + QStringLiteral("/Databases/Updates/UpdateTVN05.exe")}));
    EXPECT_EQ(programEnds, 1);

    // With the main window open, the program ends through its ordinary close instead.
    windows.mainOpen = true;
    programEnds = 0;
    boxes.Script(Answer::No);
    modMain::CheckForUpgrade();
    EXPECT_EQ(windows.mainClosed, 1);
    EXPECT_EQ(programEnds, 0);
}

TEST_F(Startup, InstallerThatWillNotStartShowsTheDetailsAndEnds) {
    PutInstaller(QStringLiteral("UpdateTVN05.exe"));
    gDatabasePath = plan.Path();
    installerStarts = false;
    boxes.Script(Answer::Yes);
    modMain::CheckForUpgrade();
    ASSERT_EQ(boxes.Calls.size(), 2u);
    const auto& details = boxes.Calls[1];
    EXPECT_EQ(details.title, QStringLiteral(" ERROR"));
    EXPECT_EQ(details.icon, Icon::Critical);
    const QStringList lines = details.prompt.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], QStringLiteral("Exe = ") + rt::AppExeName());
    EXPECT_EQ(lines[2], QStringLiteral("Module = VersionUpgrade"));
    EXPECT_EQ(lines[3], QStringLiteral("Proc = UpgradeRequired()"));
    EXPECT_EQ(lines[4], QStringLiteral("Error Line =0"));
    EXPECT_EQ(lines[5], QStringLiteral("Error Code =53"));
    EXPECT_EQ(boxes.BeepCount, 1);
    EXPECT_EQ(programEnds, 1) << "ended once, by the details box";
}

// An error after the splash is up goes to the reporter as "1" and leaves start-up incomplete, so the
// splash timer never opens the main window.
TEST_F(Startup, ErrorAfterTheSplashLeavesStartupIncomplete) {
    SetDbPath(plan.Path());
    SetRevision(QStringLiteral("70000")); // beyond a 16-bit revision
    PutInstaller(QStringLiteral("UpdateTVN05.exe"));
    boxes.DefaultReply = Answer::Ignore;
    modMain::Main();
    EXPECT_EQ(windows.splashShown, 1);
    EXPECT_FALSE(gStartupComplete);
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].prompt,
              QStringLiteral("The following error has occurred in procedure/module (1)-6 "
                             "Overflow"));
    EXPECT_TRUE(ErrorLog().contains(QStringLiteral("procedure/module (1)-6 Overflow")));
}

} // namespace

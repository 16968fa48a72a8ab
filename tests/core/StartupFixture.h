// The start-up tests' fixture: a program folder holding Databases/tvn.mdb, empty settings, the locale
// en_GB, and the start-up windows, location dialog and installer starter stood in for.
#pragma once

#include "core/DatabaseLocationPort.h"
#include "core/Globals.h"
#include "core/StartupWindowsPort.h"
#include "core/VersionUpgrade.h"
#include "core/modMain.h"
#include "core/modMain_Database.h"
#include "core/modMain_Startup.h"
#include "core/modSettingsCheck.h"
#include "outside/UpdateAgent.h"
#include "outside/VirtualisationChecker.h"
#include "runtime/app/AppInfo.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/settings/Settings.h"
#include "runtime/ui/MessageBox.h"
#include "tests/support/PlanDbFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <iostream>
#include <vector>

namespace startup_fixture {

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
        if (atSplash)
            atSplash();
        if (raiseAtSplash)
            rt::Raise(rt::errOverflow);
    }
    void UnloadMainWindow() override { ++mainUnloaded; }
    bool MainWindowOpen() override { return mainOpen; }
    void CloseMainWindow() override { ++mainClosed; }
    int splashShown = 0;
    bool completeAtSplash = true;
    bool raiseAtSplash = false;     // the splash's activation fails once it is up
    std::function<void()> atSplash; // what its activation does, such as making the plan object
    int mainUnloaded = 0;
    bool mainOpen = false;
    int mainClosed = 0;
};

// Counts its openings and leaves gDatabasePath alone, as Cancel does.
class CountingLocationDialog : public core::DatabaseLocationPort {
public:
    core::DatabaseLocationResult ShowModal() override {
        ++shown;
        return core::DatabaseLocationResult::Cancelled;
    }
    int shown = 0;
};

const QString kCurrentUserKey = QString::fromLatin1(modMain::kSettingsKey);
const QString kMachineKey = QString::fromLatin1(modMain::kRevisionKey);

// The program folder holds Databases/tvn.mdb; the settings start empty; the locale is en_GB.
class Startup : public ::testing::Test {
protected:
    void SetUp() override {
        rt::SetAppPathForTests(plan.Folder());
        rt::SetUserDataPathForTests(UserFolder());
        core::SetStartupWindowsPort(&windows);
        rt::SetEndProgramAction([this] { ++programEnds; });
        VersionUpgrade::SetInstallerStarter([this](int, const QString& path) {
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
        rt::SetUserDataPathForTests(QString());
        TheVirtualisationChecker().setDebugMode(false);
    }
    static void SetDbPath(const QString& path) {
        rt::settings::CreateKey(rt::settings::Hive::CurrentUser, kCurrentUserKey);
        rt::settings::WriteValue(rt::settings::Hive::CurrentUser, kCurrentUserKey, QStringLiteral("DBPath"),
                                 path);
    }
    // A fresh start-up from the stored path: no boxes, no end and start-up not complete before it.
    void StartFrom(const QString& path) {
        SetDbPath(path);
        boxes.Calls.clear();
        programEnds = 0;
        gStartupComplete = false;
        modMain::Main();
    }
    static void SetRevision(const QVariant& revision) {
        rt::settings::CreateKey(rt::settings::Hive::LocalMachine, kMachineKey);
        rt::settings::WriteValue(rt::settings::Hive::LocalMachine, kMachineKey, QStringLiteral("Revision"),
                                 revision);
    }
    // An installer kept as it should be (only its owner, the user, may change it), whatever the umask.
    static void PutInstallerIn(const QString& folder, const QString& name) {
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile f(folder + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        ASSERT_EQ(::chmod(QFile::encodeName(f.fileName()).constData(), 0755), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    }
    void PutInstaller(const QString& name) {
        PutInstallerIn(plan.Folder() + QStringLiteral("/Databases/Updates"), name);
    }
    // The check for an update installer with the plan database in place, Yes answering its question; the
    // boxes shown, the installers started and the program's ends are counted afresh.
    void CheckForUpgradeAnsweringYes() {
        boxes.Calls.clear();
        started.clear();
        programEnds = 0;
        boxes.Script(Answer::Yes);
        gDatabasePath = plan.Path();
        modMain::CheckForUpgrade();
        boxes.Scripted.clear();
    }
    // The user's own folder, where the program writes for the user.
    QString UserFolder() const { return plan.Folder() + QStringLiteral("/user"); }
    // The one box was the question offering installer, and Yes started it.
    void ExpectOffered(const QString& installer) const {
        ASSERT_EQ(boxes.Calls.size(), 1u);
        EXPECT_TRUE(boxes.Calls[0].prompt.startsWith(QStringLiteral("Your Torvane needs updating")))
            << boxes.Calls[0].prompt.toStdString();
        EXPECT_EQ(started, QStringList{installer});
    }
    QString ErrorLog() const {
        QFile f(modMain::ErrorLogPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    PlanDbFixture plan{QStringLiteral("Databases/tvn.mdb")};
    FakeWindows windows;
    rt::ui::RecordingMessageBoxService boxes;
    int programEnds = 0;
    QStringList started;
    bool installerStarts = true;
};

} // namespace startup_fixture

#include "outside/UpdateAgent.h"
#include "outside/VirtualisationChecker.h"
#include "runtime/settings/Settings.h"
#include "runtime/ui/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using rt::ui::RecordingMessageBoxService;

// Which folders may hold the program's files, and what the user is told about the others.
TEST(VirtualisationChecker, AcceptsWritableFoldersAndExplainsRefusals) {
    QTemporaryDir dir;
    const QString missing = dir.path() + QStringLiteral("/gone/");
    struct Row {
        QString folder;
        QString message;
        bool usable;
        QString shown; // the box's text, empty when none
    };
    const Row rows[] = {
        {dir.path(), QString(), true, QString()},
        {dir.path() + QLatin1Char('/'), QStringLiteral("ignored"), true, QString()},
        {QString(), QString(), true, QString()}, // names no location
        {missing, QStringLiteral("Please select a non-virtualised database location."), false,
         QStringLiteral("Please select a non-virtualised database location.")},
        {missing, QString(), false,
         QStringLiteral("The folder ") + missing + QStringLiteral(" is missing or cannot be written to.")},
    };
    VirtualisationChecker checker;
    for (const Row& r : rows) {
        RecordingMessageBoxService boxes;
        EXPECT_EQ(checker.CheckFolder(r.folder, 0, true, r.message), r.usable) << r.folder.toStdString();
        if (r.shown.isEmpty()) {
            EXPECT_TRUE(boxes.Calls.empty()) << r.folder.toStdString();
        } else {
            ASSERT_EQ(boxes.Calls.size(), 1u) << r.folder.toStdString();
            EXPECT_EQ(boxes.Calls[0].prompt, r.shown);
        }
    }
    // The probe leaves nothing behind.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());

    RecordingMessageBoxService quiet;
    EXPECT_FALSE(checker.CheckFolder(missing, 0, false, QStringLiteral("text")));
    EXPECT_TRUE(quiet.Calls.empty());
}

TEST(VirtualisationChecker, DebugModeTracesEachCheck) {
    QTemporaryDir dir;
    VirtualisationChecker checker;
    checker.setDebugMode(true);
    RecordingMessageBoxService boxes;
    EXPECT_TRUE(checker.CheckFolder(dir.path(), 0, true, QString()));
    ASSERT_EQ(boxes.Calls.size(), 2u);
    EXPECT_EQ(boxes.Calls[0].prompt, QStringLiteral("Checking folder: ") + dir.path());
    EXPECT_EQ(boxes.Calls[1].prompt, QStringLiteral("Folder accepted: ") + dir.path());
}

TEST(UpdateAgent, QuitsOnlyForAPendingUpdateOfTheProduct) {
    const QString app = QString::fromLatin1(kUpdateAgentApp);
    const QString section = QString::fromLatin1(kUpdateAgentSection);
    UpdateAgent agent;
    int16_t result = -1;
    agent.RunUpdateCheck(QStringLiteral("/opt/tv/"), QStringLiteral("torvane"), QStringLiteral("Torvane"),
                         QStringLiteral("/data/tvn.mdb"), QStringLiteral("secret"), result);
    EXPECT_EQ(result, 0);

    rt::settings::SaveSetting(app, section, QStringLiteral("Heldane"), QStringLiteral("UpdateHDN03.exe"));
    agent.RunUpdateCheck(QStringLiteral("/opt/tv/"), QStringLiteral("torvane"), QStringLiteral("Torvane"),
                         QStringLiteral("/data/tvn.mdb"), QStringLiteral("secret"), result);
    EXPECT_EQ(result, 0) << "another product's update";

    rt::settings::SaveSetting(app, section, QStringLiteral("Torvane"), QStringLiteral("UpdateTVN08.exe"));
    agent.RunUpdateCheck(QStringLiteral("/opt/tv/"), QStringLiteral("torvane"), QStringLiteral("Torvane"),
                         QStringLiteral("/data/tvn.mdb"), QStringLiteral("secret"), result);
    EXPECT_EQ(result, 1);
    rt::settings::DeleteSetting(app, section);

    // The folder recorded is the one beside the database of the last check; the password is kept nowhere.
    agent.SetUpdateFolder();
    EXPECT_EQ(rt::settings::GetSetting(app, section, QStringLiteral("Update Folder")),
              QStringLiteral("/data/Updates/"));
    const QDir store(rt::settings::StoreFolder());
    for (const QString& name : store.entryList(QDir::Files)) {
        QFile file(store.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_FALSE(file.readAll().contains("secret")) << name.toStdString();
    }
    rt::settings::DeleteSetting(app, section);
}

} // namespace

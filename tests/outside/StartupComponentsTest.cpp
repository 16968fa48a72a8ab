#include "outside/UpdateAgent.h"
#include "outside/VirtualisationChecker.h"
#include "runtime/settings/Settings.h"
#include "runtime/ui/MessageBox.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using rt::ui::RecordingMessageBoxService;

// Which folders may hold the program's files, and what the user is told about the others; alike where the
// file system makes no file without a name (team folders on CIFS, NFS or vfat), whose probe has a name.
class VirtualisationCheckerOn : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { SetUnnamedFilesUnsupportedForTests(GetParam()); }
    void TearDown() override { SetUnnamedFilesUnsupportedForTests(false); }
};

TEST_P(VirtualisationCheckerOn, AcceptsWritableFoldersAndExplainsRefusals) {
    QTemporaryDir dir;
    const QString missing = dir.path() + QStringLiteral("/gone/");
    const QString file = dir.path() + QStringLiteral("/plain");
    QFile made(file);
    ASSERT_TRUE(made.open(QIODevice::WriteOnly));
    made.close();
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
        // The walk to the folder names the folder gone, as the one to make again.
        {missing, QString(), false,
         QStringLiteral("The folder ") + dir.path() +
             QStringLiteral("/gone is missing. Make it again at once: until then anyone who may write in ") +
             dir.path() + QStringLiteral(" may make a folder at its name, or move one there.")},
        {file, QString(), false,
         QStringLiteral("The folder ") + file + QStringLiteral(" is missing or cannot be written to.")},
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
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("plain")});

    RecordingMessageBoxService quiet;
    EXPECT_FALSE(checker.CheckFolder(missing, 0, false, QStringLiteral("text")));
    EXPECT_TRUE(quiet.Calls.empty());
}

INSTANTIATE_TEST_SUITE_P(VirtualisationChecker, VirtualisationCheckerOn, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "NamedProbeFiles" : "UnnamedProbeFiles";
                         });

// A folder reached through a link a colleague could have put (in a folder others may write) is refused and
// the link named: the probe is written in the folder the check walked to, never by the path, so nothing
// lands in the private folder the link leads to.
TEST(VirtualisationChecker, AFolderBehindAColleaguesLinkIsRefusedAndNothingWrittenThere) {
    QTemporaryDir dir;
    const QString share = dir.path() + QStringLiteral("/share");
    const QString mine = dir.path() + QStringLiteral("/mine");
    ASSERT_TRUE(QDir().mkpath(share));
    ASSERT_TRUE(QDir().mkpath(mine));
    ASSERT_EQ(::chmod(QFile::encodeName(share).constData(), 0777), 0);
    ASSERT_TRUE(QFile::link(mine, share + QStringLiteral("/team")));
    const QString folder = share + QStringLiteral("/team/");
    VirtualisationChecker checker;
    RecordingMessageBoxService boxes;
    EXPECT_FALSE(checker.CheckFolder(folder, 0, true, QString()));
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].prompt, QStringLiteral("The folder ") + folder +
                                         QStringLiteral(" was not used. The link ") + share +
                                         QStringLiteral("/team could be changed by other users: other users "
                                                        "may write in the folder ") +
                                         share + QStringLiteral("."));
    EXPECT_TRUE(QDir(mine).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    // The user's own link, where no one else could have changed it, leads to a folder that is used.
    ASSERT_TRUE(QFile::link(mine, dir.path() + QStringLiteral("/own")));
    EXPECT_TRUE(checker.CheckFolder(dir.path() + QStringLiteral("/own/"), 0, true, QString()));
    EXPECT_TRUE(QDir(mine).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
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

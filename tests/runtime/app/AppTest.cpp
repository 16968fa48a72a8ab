#include "runtime/app/AppInfo.h"
#include "runtime/app/Clock.h"
#include "tests/support/Files.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(Clock, TestsCanFixTheTime) {
    const QDateTime fixed(QDate(2012, 4, 5), QTime(23, 59, 59));
    rt::SetClockForTests(fixed);
    EXPECT_EQ(rt::Now(), fixed);
    EXPECT_EQ(rt::Today(), QDate(2012, 4, 5));
    rt::SetClockForTests(std::nullopt);
    EXPECT_LE(qAbs(rt::Now().secsTo(QDateTime::currentDateTime())), 5);
}

TEST(AppInfo, ProgramFolderNameAndVersion) {
    EXPECT_EQ(rt::AppPath(), QCoreApplication::applicationDirPath());
    EXPECT_EQ(rt::AppExeName(), QStringLiteral("runtime_tests"));
    rt::SetAppPathForTests(QStringLiteral("/tmp/somewhere"));
    EXPECT_EQ(rt::AppPath(), QStringLiteral("/tmp/somewhere"));
    rt::SetAppPathForTests(QString());
    EXPECT_EQ(rt::AppPath(), QCoreApplication::applicationDirPath());

    EXPECT_EQ(rt::ProductName(), QStringLiteral("Torvane"));
    const rt::Version v = rt::AppVersion();
    EXPECT_EQ(rt::AppVersionText(), QStringLiteral("%1.%2.%3").arg(v.Major).arg(v.Minor).arg(v.Revision));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^(0|[1-9]\\d*)\\.(0|[1-9]\\d*)\\.(0|[1-9]\\d*)$"))
                    .match(rt::AppVersionText())
                    .hasMatch());
}

// Each user's own files go in the user's data folder, made for the user alone.
TEST(AppInfo, TheUsersOwnFolderIsTheirDataFolderMadePrivate) {
    EXPECT_EQ(rt::UserDataPath(),
              qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/Orv Software/Torvane"));
    QTemporaryDir top;
    rt::SetUserDataPathForTests(top.filePath(QStringLiteral("share/Torvane")));
    EXPECT_EQ(rt::MakeUserDataPath(), QString());
    EXPECT_EQ(test_support::LinkStat(top.filePath(QStringLiteral("share/Torvane"))).st_mode & 07777, 0700u);
    EXPECT_EQ(rt::MakeUserDataPath(), QString()) << "already there";

    test_support::Write(top.filePath(QStringLiteral("file")), "x");
    rt::SetUserDataPathForTests(top.filePath(QStringLiteral("file")));
    EXPECT_EQ(rt::MakeUserDataPath(),
              top.filePath(QStringLiteral("file")) + QStringLiteral(" is not a folder"));
    rt::SetUserDataPathForTests(top.filePath(QStringLiteral("file/Torvane")));
    EXPECT_EQ(rt::MakeUserDataPath(), QStringLiteral("the folder ") +
                                          top.filePath(QStringLiteral("file/Torvane")) +
                                          QStringLiteral(" cannot be made"));
    rt::SetUserDataPathForTests(QString());
}

TEST(AppInfo, EndProgramRunsTheReplacedAction) {
    int ended = 0;
    auto before = rt::SetEndProgramAction([&] { ++ended; });
    rt::EndProgram();
    rt::SetEndProgramAction(std::move(before));
    EXPECT_EQ(ended, 1);
}

TEST(AppInfoDeathTest, EndProgramEndsTheProcessAtOnce) {
    EXPECT_EXIT(
        {
            rt::SetEndProgramAction({});
            rt::EndProgram();
            std::fprintf(stderr, "still running");
            std::abort();
        },
        ::testing::ExitedWithCode(0), "^$");
}

} // namespace

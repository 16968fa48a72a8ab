#include "runtime/app/AppInfo.h"
#include "runtime/app/Clock.h"

#include <QCoreApplication>
#include <QRegularExpression>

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

#include "tests/support/PlanDbFixture.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Outcome {
    int exitCode = -1;
    bool crashed = true;
    QString out;
    QString err;
};

// The real program in a program folder of its own (a copy of the executable beside a fresh
// Databases/tvn.mdb), with fresh settings, offscreen, under the given locale. Its test switches shorten the
// splash and have it dismiss dialogs and close the main window as a user would, reporting what it saw.
class ProgramStart : public ::testing::Test {
protected:
    void SetUp() override {
        program = plan.Folder() + QStringLiteral("/torvane");
        ASSERT_TRUE(QFile::copy(QStringLiteral(TORVANE_PROGRAM), program));
    }
    Outcome Start(const QString& locale) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("LANG"), locale);
        env.insert(QStringLiteral("LC_ALL"), locale);
        env.insert(QStringLiteral("TORVANE_TEST_SPLASH_MS"), QStringLiteral("300"));
        env.insert(QStringLiteral("TORVANE_TEST_CLOSE_MAIN"), QStringLiteral("1"));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(home.path());
        p.start(program, {});
        Outcome run;
        // A safety net for a program that hangs, not a measure of speed.
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            run.err = QStringLiteral("did not end");
            return run;
        }
        run.exitCode = p.exitCode();
        run.crashed = p.exitStatus() != QProcess::NormalExit;
        run.out = QString::fromLocal8Bit(p.readAllStandardOutput());
        run.err += QString::fromLocal8Bit(p.readAllStandardError());
        return run;
    }
    bool ErrorLogWritten() const {
        return QFileInfo::exists(home.path() +
                                 QStringLiteral("/.local/share/Orv Software/Torvane/Error log.txt"));
    }

    test_support::PlanDbFixture plan{QStringLiteral("Databases/tvn.mdb")};
    QTemporaryDir home;
    QString program;
};

TEST_F(ProgramStart, MainWindowComesUpAfterTheSplashAndClosesCleanly) {
    const Outcome run = Start(QStringLiteral("en_GB.UTF-8"));
    ASSERT_FALSE(run.crashed) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("main window: Torvane\n")))
        << run.out.toStdString() << run.err.toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral("The following error has occurred")))
        << run.out.toStdString();
    EXPECT_FALSE(ErrorLogWritten());
    // The fresh settings now hold the database path that start-up found.
    QFile settings(home.path() + QStringLiteral("/.config/Orv Software/HKEY_CURRENT_USER.ini"));
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_TRUE(settings.readAll().contains("Databases/tvn.mdb"));
}

TEST_F(ProgramStart, AnotherLocaleIsRefusedWithNoWindowLeft) {
    const Outcome run = Start(QStringLiteral("de_DE.UTF-8"));
    ASSERT_FALSE(run.crashed) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("box: Your regional settings are currently set to; German "
                                                  "(Germany). ")))
        << run.out.toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral("main window"))) << run.out.toStdString();
    EXPECT_FALSE(ErrorLogWritten());
}

} // namespace

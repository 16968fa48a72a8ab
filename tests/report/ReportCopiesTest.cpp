// Numbered copies: the next free number, and the clean-up that clears only copies still as written and
// not open in the spreadsheet application.

#include "report/ReportCopies.h"
#include "tests/report/RunFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <vector>

namespace reporttest {
namespace {

using ReportCopies = RunFixture;

QString Copy(int n) {
    return QStringLiteral("TVN Report%1.xlsx").arg(n);
}

TEST_F(ReportCopies, TheFirstCopyIsNumberOne) {
    EXPECT_EQ(engine.IncrementReportNo(QStringLiteral("/TVN Report")), AppFile(Copy(1)));
}

TEST_F(ReportCopies, TheNumberIsChosenBeforeTheCleanUp) {
    for (int n = 1; n <= 3; ++n)
        WriteProgramCopy(Copy(n));
    engine.EmployeeReport(false);
    EXPECT_EQ(spreadsheet.shown.last(), AppFile(Copy(4)));
    for (int n = 1; n <= 3; ++n)
        EXPECT_FALSE(QFile::exists(AppFile(Copy(n)))) << n;
    engine.EmployeeReport(false);
    EXPECT_EQ(spreadsheet.shown.last(), AppFile(Copy(1)));
}

// The spreadsheet application opens a copy in its own time, and a copy it could not open is the one the
// user was told to find: while the program runs, the next report leaves every copy it handed on. The next
// start's engine clears them as usual.
TEST_F(ReportCopies, ACopyHandedToTheSpreadsheetApplicationStaysWhileTheProgramRuns) {
    for (bool shows : {true, false}) {
        SCOPED_TRACE(shows ? "shown" : "not shown, saved as");
        spreadsheet.fail = !shows;
        engine.EmployeeReport(false);
        engine.EmployeeReport(false);
        engine.InfoRequest(false);
        Report().setLastReportFileName(spreadsheet.shown.last());
        engine.EmployeeReport(false);
    }
    const QStringList handed = {AppFile(Copy(1)),
                                AppFile(Copy(2)),
                                AppFile(QStringLiteral("Info Request form1.xlsx")),
                                AppFile(Copy(3)),
                                AppFile(Copy(4)),
                                AppFile(Copy(5)),
                                AppFile(QStringLiteral("Info Request form2.xlsx")),
                                AppFile(Copy(6))};
    EXPECT_EQ(spreadsheet.shown, handed);
    for (const QString& path : handed)
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();

    ReportEngine nextStart;
    nextStart.clearOldExcelFiles(QStringLiteral("/TVN Report"));
    nextStart.clearOldExcelFiles(QStringLiteral("/Info Request form"));
    for (const QString& path : handed)
        EXPECT_FALSE(QFile::exists(path)) << path.toStdString();
}

TEST_F(ReportCopies, ACopyOpenOrChangedKeepsItsNumber) {
    struct {
        const char* what;
        std::function<void(const QString&)> touch;
    } cases[] = {{"open in LibreOffice",
                  [](const QString& path) {
                      QFile lock(QFileInfo(path).absolutePath() + QStringLiteral("/.~lock.") +
                                 QFileInfo(path).fileName() + u'#');
                      lock.open(QIODevice::WriteOnly);
                  }},
                 {"saved by the user",
                  [](const QString& path) {
                      QFile f(path);
                      f.open(QIODevice::Append);
                      f.write("edited");
                  }},
                 {"not written by the program", [](const QString& path) {
                      QFile::remove(path);
                      QFile f(path);
                      f.open(QIODevice::WriteOnly);
                      f.write("someone else's");
                  }}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& f : QDir(AppFolder())
                                    .entryList({QStringLiteral("TVN Report*"), QStringLiteral(".~lock*")},
                                               QDir::Files | QDir::Hidden))
            QFile::remove(AppFile(f));
        WriteProgramCopy(Copy(1));
        c.touch(AppFile(Copy(1)));
        EXPECT_EQ(engine.IncrementReportNo(QStringLiteral("/TVN Report")), AppFile(Copy(2)));
        EXPECT_TRUE(QFile::exists(AppFile(Copy(1))));
    }
}

TEST_F(ReportCopies, CopiesFrom200OnGoOnlyAsTheCopyOpenedLast) {
    WriteProgramCopy(Copy(199));
    WriteProgramCopy(Copy(200));
    engine.clearOldExcelFiles(QStringLiteral("/TVN Report"));
    EXPECT_FALSE(QFile::exists(AppFile(Copy(199))));
    EXPECT_TRUE(QFile::exists(AppFile(Copy(200))));
    Report().setLastReportFileName(AppFile(Copy(200)));
    engine.clearOldExcelFiles(QStringLiteral("/PrintCo2"));
    EXPECT_FALSE(QFile::exists(AppFile(Copy(200))));
}

// A run killed while it saved a copy leaves the copy's partial file, and one killed while it rewrote the
// record of the copies leaves that record's temporary file; the next run clears both kinds, and only them.
TEST_F(ReportCopies, TheNextRunClearsWhatAKilledRunLeft) {
    const std::vector<const char*> cleared = {"TVN Report4.xlsx.part", "TVN Report12.xlsx.part",
                                              "Report copies.txt.aB3xY9"};
    const std::vector<const char*> kept = {
        "Report copies.txt",    "Report copies.txt.bak",  "Report copies.txt.aB3xY9z",
        "TVN Report.xlsx.part", "TVN Report4x.xlsx.part", "TVN Report4.xlsx.part.old",
        "Other4.xlsx.part",     "TVN Report4.part",       "Info Request form1.xlsx.part"};
    for (const auto* names : {&cleared, &kept})
        for (const char* name : *names) {
            QFile f(AppFile(QString::fromLatin1(name)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name;
            f.write("left");
        }
    // A copy the user changed stays as well.
    WriteProgramCopy(Copy(1));
    {
        QFile f(AppFile(Copy(1)));
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("edited");
    }

    EXPECT_EQ(engine.IncrementReportNo(QStringLiteral("/TVN Report")), AppFile(Copy(2)));
    for (const char* name : cleared)
        EXPECT_FALSE(QFile::exists(AppFile(QString::fromLatin1(name)))) << name;
    for (const char* name : kept)
        EXPECT_TRUE(QFile::exists(AppFile(QString::fromLatin1(name)))) << name;
    EXPECT_TRUE(QFile::exists(AppFile(Copy(1))));
    for (const char* name : kept)
        QFile::remove(AppFile(QString::fromLatin1(name)));
}

} // namespace
} // namespace reporttest

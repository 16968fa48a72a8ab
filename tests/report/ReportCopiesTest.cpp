// Numbered copies: the next free number, and the clean-up that clears only copies still as written and
// not open in the spreadsheet application.

#include "report/ReportCopies.h"
#include "tests/report/RunFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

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
    EXPECT_FALSE(QFile::exists(AppFile(Copy(4))));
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

} // namespace
} // namespace reporttest

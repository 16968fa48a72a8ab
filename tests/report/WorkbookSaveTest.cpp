// A saved workbook as a reader gets it: openpyxl reads it back, LibreOffice recalculates it.

#include "report/workbook/Workbook.h"
#include "runtime/error/RuntimeError.h"
#include "tests/report/XlsxProbe.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

namespace {

QByteArray TinyPng() {
    return QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
}

// A small cost sheet: figures, totals in both notations, a text that looks like a formula, comments, a
// name, a hidden sheet, a picture and a manual break.
void Fill(wb::Workbook& book) {
    wb::Worksheet& front = book.AddSheet(QStringLiteral("Front Sheet"));
    wb::Worksheet& ws = book.AddSheet(QStringLiteral("Employee"));
    wb::Worksheet& hidden = book.AddSheet(QStringLiteral("Workings"));
    hidden.setVisible(false);
    front.SetText(1, 1, QStringLiteral("Company car report"));
    front.AddPicture(TinyPng(), 2, 2, 72, 36);
    ws.Enter(3, 3, QStringLiteral("2008/09"));
    ws.Enter(3, 4, QStringLiteral("2009/10"));
    for (int r = 4; r <= 38; ++r) {
        ws.Enter(r, 3, QString::number(r * 10.25, 'f', 2));
        ws.Enter(r, 4, QStringLiteral("1,234.50"));
    }
    ws.Enter(40, 3, QStringLiteral("=SUM(R[-36]C:R[-2]C)"));
    ws.Enter(40, 4, QStringLiteral("=SUM(R[-36]C:R[-2]C)"));
    ws.Enter(41, 3, QStringLiteral("=-R[-1]C"));
    ws.Enter(42, 3, QStringLiteral("=+C40-600.5"));
    ws.Enter(43, 3, QStringLiteral("=C40/D40"));
    ws.Enter(44, 3, QStringLiteral("=\"Total \"&C40"));
    ws.Enter(45, 3, QStringLiteral("=ROUND(C40*0.128,2)"));
    ws.Enter(46, 3, QStringLiteral("=Workings!B2*2"));
    ws.Enter(47, 6, QStringLiteral("' = 12"));
    ws.DefineName(QStringLiteral("EeeAllTotals"), 40, 2);
    ws.InsertRows(20, 2);
    ws.SetPageBreak(30, wb::PageBreak::Manual);
    ws.SetRowsHidden(5, 5, true);
    wb::Comment& c = ws.AddComment(42, 3);
    c.text = QStringLiteral("((15% x 20000) - 0)  x (365/365)) x 40% = 1,200.00");
    c.width = 300;
    c.height = 30;
    ws.Page().footer = QStringLiteral("&CPage &P of &N");
    ws.Page().orientation = wb::Orientation::Landscape;
    hidden.SetNumber(2, 2, 21.5);
    book.Select(QStringLiteral("Employee"));
}

class WorkbookSave : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
};

TEST_F(WorkbookSave, ReaderFindsCellsNamesCommentsAndSheetsAsWritten) {
    wb::Workbook book;
    Fill(book);
    const QString path = Path("report.xlsx");
    book.Save(path);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".part")));

    const QJsonObject probe = testxl::Probe(path);
    ASSERT_FALSE(probe.isEmpty());
    EXPECT_EQ(probe.value(QStringLiteral("active")).toString(), QStringLiteral("Employee"));
    EXPECT_EQ(testxl::Sheet(probe, QStringLiteral("Workings")).value(QStringLiteral("state")).toString(),
              QStringLiteral("hidden"));
    const QJsonObject front = testxl::Sheet(probe, QStringLiteral("Front Sheet"));
    EXPECT_EQ(front.value(QStringLiteral("images")).toInt(), 1);

    const QJsonObject ws = testxl::Sheet(probe, QStringLiteral("Employee"));
    const QJsonObject cells = ws.value(QStringLiteral("cells")).toObject();
    auto cell = [&](const char* at) { return cells.value(QString::fromLatin1(at)).toObject(); };
    EXPECT_EQ(cell("C3").value(QStringLiteral("value")).toObject().value(QStringLiteral("text")).toString(),
              QStringLiteral("2008/09"));
    EXPECT_DOUBLE_EQ(
        cell("D4").value(QStringLiteral("value")).toObject().value(QStringLiteral("num")).toDouble(), 1234.5);
    EXPECT_EQ(cell("D4").value(QStringLiteral("format")).toString(), QStringLiteral("#,##0.00"));
    // Two rows went in at 20, so the totals row is 42 now.
    EXPECT_EQ(cell("C42").value(QStringLiteral("formula")).toString(), QStringLiteral("=SUM(C4:C40)"));
    EXPECT_EQ(cell("F49").value(QStringLiteral("value")).toObject().value(QStringLiteral("text")).toString(),
              QStringLiteral(" = 12"));
    EXPECT_EQ(ws.value(QStringLiteral("names")).toObject().value(QStringLiteral("EeeAllTotals")).toString(),
              QStringLiteral("'Employee'!$B$42"));
    const QJsonObject comment =
        ws.value(QStringLiteral("comments")).toObject().value(QStringLiteral("C42")).toObject();
    EXPECT_EQ(comment.value(QStringLiteral("text")).toString(),
              QStringLiteral("((15% x 20000) - 0)  x (365/365)) x 40% = 1,200.00"));
    EXPECT_EQ(ws.value(QStringLiteral("hiddenRows")).toArray(), QJsonArray{5});
    EXPECT_EQ(ws.value(QStringLiteral("breaks")).toArray(), QJsonArray{29});
    EXPECT_EQ(ws.value(QStringLiteral("orientation")).toString(), QStringLiteral("landscape"));
    EXPECT_EQ(ws.value(QStringLiteral("footer")).toString(), QStringLiteral("Page &P of &N"));
}

TEST_F(WorkbookSave, TheSameWorkbookGivesTheSameBytes) {
    wb::Workbook a, b;
    Fill(a);
    Fill(b);
    a.Save(Path("a.xlsx"));
    b.Save(Path("b.xlsx"));
    QFile fa(Path("a.xlsx")), fb(Path("b.xlsx"));
    ASSERT_TRUE(fa.open(QIODevice::ReadOnly) && fb.open(QIODevice::ReadOnly));
    EXPECT_TRUE(fa.readAll() == fb.readAll());
}

TEST_F(WorkbookSave, LibreOfficeRecalculatesEveryFormulaToTheValueWritten) {
    wb::Workbook book;
    Fill(book);
    const QString path = Path("report.xlsx");
    book.Save(path);
    const testxl::Recalculation ok = testxl::Recalculate(path);
    ASSERT_EQ(ok.exitCode, 0) << ok.output.toStdString();
    EXPECT_GE(ok.result.value(QStringLiteral("checked")).toInt(), 8);

    // The check must be able to fail: the same file with one cached value made wrong is caught.
    const QString wrong = Path("wrong.xlsx");
    ASSERT_TRUE(testxl::WriteWithWrongCachedValue(path, wrong, QStringLiteral("12345")));
    const testxl::Recalculation caught = testxl::Recalculate(wrong);
    EXPECT_EQ(caught.exitCode, 1) << caught.output.toStdString();
    EXPECT_EQ(caught.result.value(QStringLiteral("differences")).toArray().size(), 1);
}

TEST_F(WorkbookSave, AFailedSaveLeavesNoFile) {
    wb::Workbook book;
    Fill(book);
    const QString path = Path("missing folder/report.xlsx");
    EXPECT_THROW(book.Save(path), rt::RuntimeError);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".part")));
}

} // namespace

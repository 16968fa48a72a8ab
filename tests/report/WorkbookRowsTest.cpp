// Whole-row insertion and deletion: cells, names, comments, formulas, pictures and breaks move with
// their rows.

#include "report/workbook/Workbook.h"
#include "tests/report/Raises.h"

#include <gtest/gtest.h>

namespace {

QByteArray TinyPng() {
    // 1 x 1 pixel.
    return QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
}

TEST(WorkbookRows, InsertingMovesEverythingBelowDown) {
    wb::Workbook book;
    wb::Worksheet& ws = book.AddSheet(QStringLiteral("Workings"));
    wb::Worksheet& summary = book.AddSheet(QStringLiteral("Summary"));
    ws.DefineName(QStringLiteral("EeeAllTotals"), 40, 2);
    ws.DefineName(QStringLiteral("Above"), 39, 2);
    ws.SetText(40, 2, QStringLiteral("Totals"));
    ws.SetNumber(38, 4, 5);
    ws.SetNumber(41, 4, 7);
    ws.Enter(42, 4, QStringLiteral("=SUM(R[-4]C:R[-1]C)")); // D38:D41, spanning the insertion
    ws.AddComment(40, 6).text = QStringLiteral("note");
    ws.AddPicture(TinyPng(), 45, 1, 10, 10);
    ws.SetPageBreak(50, wb::PageBreak::Manual);
    summary.Enter(1, 1, QStringLiteral("=Workings!D41*2"));

    ws.InsertRows(40, 7);

    EXPECT_EQ(ws.Row(QStringLiteral("EeeAllTotals")), 47);
    EXPECT_EQ(ws.Row(QStringLiteral("Above")), 39);
    for (int r = 40; r <= 46; ++r)
        EXPECT_TRUE(ws.IsEmpty(r, 2)) << r;
    EXPECT_EQ(ws.Text(47, 2), QStringLiteral("Totals"));
    EXPECT_EQ(ws.Formula(49, 4), QStringLiteral("=SUM(D38:D48)"));
    EXPECT_DOUBLE_EQ(ws.Value(49, 4).number, 12);
    ASSERT_NE(ws.CommentAt(47, 6), nullptr);
    EXPECT_EQ(ws.CommentAt(40, 6), nullptr);
    EXPECT_EQ(ws.Pictures().front().row, 52);
    EXPECT_EQ(ws.PageBreakAt(57), wb::PageBreak::Manual);
    EXPECT_EQ(summary.Formula(1, 1), QStringLiteral("=Workings!D48*2"));
    EXPECT_DOUBLE_EQ(summary.Value(1, 1).number, 14);
}

TEST(WorkbookRows, InsertingNoRowsChangesNothing) {
    wb::Workbook book;
    wb::Worksheet& ws = book.AddSheet(QStringLiteral("Workings"));
    ws.DefineName(QStringLiteral("Anchor"), 40, 2);
    ws.InsertRows(40, 0);
    EXPECT_EQ(ws.Row(QStringLiteral("Anchor")), 40);
}

TEST(WorkbookRows, DeletingMovesEverythingBelowUpAndBreaksWhatPointedAtTheRows) {
    wb::Workbook book;
    wb::Worksheet& ws = book.AddSheet(QStringLiteral("Workings"));
    ws.DefineName(QStringLiteral("Gone"), 82, 6);
    ws.DefineName(QStringLiteral("Below"), 101, 2);
    ws.DefineName(QStringLiteral("Block"), wb::CellRange{{80, 2}, {90, 2}});
    ws.SetNumber(80, 6, 3);
    ws.SetNumber(101, 6, 4);
    ws.Enter(102, 6, QStringLiteral("=F101+F82"));
    ws.Enter(103, 6, QStringLiteral("=SUM(F80:F101)"));
    ws.AddComment(85, 6);

    ws.DeleteRows(81, 17); // rows 81 to 97

    EXPECT_EQ(ws.Row(QStringLiteral("Below")), 84);
    EXPECT_RAISES(ws.Row(QStringLiteral("Gone")), 1004);
    EXPECT_EQ(ws.Range(QStringLiteral("Block")).first.row, 80);
    EXPECT_EQ(ws.Range(QStringLiteral("Block")).last.row, 80);
    EXPECT_EQ(ws.Formula(85, 6), QStringLiteral("=F84+#REF!"));
    EXPECT_EQ(ws.Value(85, 6).text, QStringLiteral("#REF!"));
    EXPECT_EQ(ws.Formula(86, 6), QStringLiteral("=SUM(F80:F84)"));
    EXPECT_DOUBLE_EQ(ws.Value(86, 6).number, 7);
    EXPECT_TRUE(ws.Comments().empty());
}

TEST(WorkbookRows, AutomaticBreaksFollowTheRowsThatFitAPage) {
    wb::Workbook book;
    wb::Worksheet& ws = book.AddSheet(QStringLiteral("Employee"));
    for (int r = 1; r <= 120; ++r)
        ws.SetNumber(r, 1, r);
    // A4 portrait with the default margins prints 733.7 points: 48 rows of 15 points.
    EXPECT_EQ(ws.PageBreakAt(49), wb::PageBreak::Automatic);
    EXPECT_EQ(ws.PageBreakAt(48), wb::PageBreak::None);
    ws.SetPageBreak(30, wb::PageBreak::Manual);
    EXPECT_EQ(ws.PageBreakAt(30), wb::PageBreak::Manual);
    EXPECT_EQ(ws.PageBreakAt(49), wb::PageBreak::None);
    EXPECT_EQ(ws.PageBreakAt(78), wb::PageBreak::Automatic);
    ws.SetRowsHidden(30, 39, true);
    EXPECT_EQ(ws.PageBreakAt(88), wb::PageBreak::Automatic);
    ws.Page().fitWidth = 1;
    ws.Page().fitHeight = 1;
    EXPECT_EQ(ws.PageStarts(), std::vector<int>{30});
}

// Rows repeated at the top of each page take their room again on every page after the first.
TEST(WorkbookRows, RepeatedRowsLeaveTheLaterPagesFewerRows) {
    wb::Workbook book;
    wb::Worksheet& ws = book.AddSheet(QStringLiteral("Employee"));
    for (int r = 1; r <= 120; ++r)
        ws.SetNumber(r, 1, r);
    ws.Page().repeatFirstRow = 2;
    ws.Page().repeatLastRow = 3;
    // 48 rows of 15 points a page: the first page takes rows 1 to 48, the later ones the two repeated
    // rows and 46 more.
    EXPECT_EQ(ws.PageStarts(), (std::vector<int>{49, 95}));
}

} // namespace

// Cells as the spreadsheet converts what is assigned to them, formulas in both notations, and what the
// workbook computes for them.

#include "report/workbook/Workbook.h"
#include "runtime/error/RuntimeError.h"
#include "tests/report/Raises.h"

#include <gtest/gtest.h>

namespace {

using wb::CellValue;

struct EntryCase {
    const char* typed;
    CellValue::Kind kind;
    double number;
    const char* text;
    const char* format; // the format a General cell is given, "" for none
};

// Conversions a spreadsheet makes of a typed text (its own rules; "2008/09" stays text by our choice,
// where the spreadsheet would guess a month).
const EntryCase kEntries[] = {
    {"1,234.50", CellValue::Kind::Number, 1234.5, "", "#,##0.00"},
    {"-1,234.50", CellValue::Kind::Number, -1234.5, "", "#,##0.00"},
    {"£1,234.50", CellValue::Kind::Number, 1234.5, "", "£#,##0.00"},
    {"-£12", CellValue::Kind::Number, -12, "", "£#,##0"},
    {"600", CellValue::Kind::Number, 600, "", ""},
    {" 17.5 ", CellValue::Kind::Number, 17.5, "", ""},
    {"(5.00)", CellValue::Kind::Number, -5, "", ""},
    {"17.5%", CellValue::Kind::Number, 0.175, "", "0.00%"},
    {"1E3", CellValue::Kind::Number, 1000, "", ""},
    {"06/04/2008", CellValue::Kind::Number, 39544, "", "dd/mm/yyyy"},
    {"06-Apr-2008", CellValue::Kind::Number, 39544, "", "dd-mmm-yy"},
    {"--5.00", CellValue::Kind::Text, 0, "--5.00", ""},
    {"2008/09", CellValue::Kind::Text, 0, "2008/09", ""},
    {"1,23", CellValue::Kind::Text, 0, "1,23", ""},
    {"X", CellValue::Kind::Text, 0, "X", ""},
    {"£", CellValue::Kind::Text, 0, "£", ""},
    {"Miles", CellValue::Kind::Text, 0, "Miles", ""},
    {"' = 12", CellValue::Kind::Text, 0, " = 12", ""},
    {"'600", CellValue::Kind::Text, 0, "600", ""},
    {"TRUE", CellValue::Kind::Bool, 0, "True", ""},
    {"", CellValue::Kind::Empty, 0, "", ""},
};

TEST(WorkbookCells, TypedTextIsConvertedAsTheSpreadsheetDoes) {
    for (const EntryCase& c : kEntries) {
        wb::Workbook book;
        wb::Worksheet& ws = book.AddSheet(QStringLiteral("Data"));
        ws.Enter(3, 2, QString::fromUtf8(c.typed));
        const CellValue v = ws.Value(3, 2);
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(v.kind, c.kind);
        if (c.kind == CellValue::Kind::Number)
            EXPECT_DOUBLE_EQ(v.number, c.number);
        else
            EXPECT_EQ(ws.Text(3, 2), QString::fromUtf8(c.text));
        EXPECT_EQ(ws.Style(3, 2).numberFormat, QString::fromUtf8(c.format));
    }
}

TEST(WorkbookCells, TypedNumberKeepsTheCellsOwnFormat) {
    wb::Workbook book;
    wb::Worksheet& ws = book.AddSheet(QStringLiteral("Data"));
    ws.SetNumberFormat(1, 1, QStringLiteral("#,##0"));
    ws.Enter(1, 1, QStringLiteral("£1,234.50"));
    EXPECT_EQ(ws.Style(1, 1).numberFormat, QStringLiteral("#,##0"));
    ws.Enter(1, 1, QString());
    EXPECT_TRUE(ws.Value(1, 1).IsEmpty());
    EXPECT_EQ(ws.Text(1, 1), QString());
}

struct FormulaCase {
    const char* typed;
    int row, col;
    const char* a1;
};

TEST(WorkbookCells, RelativeNotationIsWrittenInA1FromTheCellsAddress) {
    const FormulaCase cases[] = {
        {"=SUM(R[-36]C:R[-2]C)", 40, 4, "=SUM(D4:D38)"},
        {"=-R[-35]C", 60, 5, "=-E25"},
        {"=SUM(R[-5]C:R[-2]C)", 61, 6, "=SUM(F56:F59)"},
        {"=R5C2+RC[-1]", 7, 3, "=$B$5+B7"},
        {"=+F31-600", 33, 6, "=+F31-600"},
        {"=E63-F63", 63, 7, "=E63-F63"},
        {"=\"RC\"&R[1]C", 2, 2, "=\"RC\"&B3"},
        {"=ROUND(R1C1,2)", 2, 2, "=ROUND($A$1,2)"},
    };
    for (const FormulaCase& c : cases) {
        wb::Workbook book;
        wb::Worksheet& ws = book.AddSheet(QStringLiteral("Employee"));
        ws.Enter(c.row, c.col, QString::fromUtf8(c.typed));
        EXPECT_EQ(ws.Formula(c.row, c.col), QString::fromUtf8(c.a1)) << c.typed;
    }
}

TEST(WorkbookCells, FormulasTheWorkbookCannotKeepAreRefused) {
    const char* bad[] = {"=R[-5]C+1", "=SUM(A1:A3", "=FOO(1)", "=A1 +* 2", "=\"open", "=NAMED+1"};
    wb::Workbook book;
    wb::Worksheet& ws = book.AddSheet(QStringLiteral("Employee"));
    for (const char* f : bad) {
        // The first leaves the sheet from row 2; the others are not formulas it can compute.
        EXPECT_RAISES(ws.Enter(2, 2, QString::fromUtf8(f)), 1004) << f;
        EXPECT_TRUE(ws.IsEmpty(2, 2)) << f;
    }
}

TEST(WorkbookCells, FormulasComputeAsTheSpreadsheetDoes) {
    wb::Workbook book;
    wb::Worksheet& ws = book.AddSheet(QStringLiteral("Employee"));
    wb::Worksheet& other = book.AddSheet(QStringLiteral("Front Sheet"));
    ws.SetNumber(1, 1, 10);
    ws.Enter(2, 1, QStringLiteral("X"));
    ws.SetNumber(3, 1, 2.5);
    ws.Enter(4, 1, QStringLiteral("'7"));
    other.SetNumber(2, 2, 4);
    struct {
        const char* formula;
        CellValue expected;
    } cases[] = {
        {"=SUM(A1:A4)", CellValue::Num(12.5)}, // texts in a block pass, even "7"
        {"=A1+A4", CellValue::Num(17)},        // a text that reads as a number counts in arithmetic
        {"=A1+A2", CellValue::Err(QStringLiteral("#VALUE!"))},
        {"=A1/A9", CellValue::Err(QStringLiteral("#DIV/0!"))},
        {"=-A1^2", CellValue::Num(100)},
        {"=A1-A3*2", CellValue::Num(5)},
        {"='Front Sheet'!B2*A1", CellValue::Num(40)},
        {"=ROUND(2.675,2)", CellValue::Num(2.68)},
        {"=IF(A1>5,\"big\",\"small\")", CellValue::Str(QStringLiteral("big"))},
        {"=A1&\" miles\"", CellValue::Str(QStringLiteral("10 miles"))},
        {"=MAX(A1:A3)-MIN(A1:A3)", CellValue::Num(7.5)},
        {"=A9", CellValue::Num(0)},
        {"=SUM(A1:A2)+#REF!", CellValue::Err(QStringLiteral("#REF!"))},
    };
    for (const auto& c : cases) {
        ws.Enter(6, 3, QString::fromUtf8(c.formula));
        EXPECT_EQ(ws.Value(6, 3), c.expected) << c.formula << " gave " << ws.Text(6, 3).toStdString();
    }
    // A formula that reaches itself counts 0 rather than looping.
    ws.Enter(7, 1, QStringLiteral("=A8+1"));
    ws.Enter(8, 1, QStringLiteral("=A7+1"));
    EXPECT_TRUE(ws.Value(7, 1).IsNumber());
}

TEST(WorkbookCells, MissingSheetsNamesAndCellsRaise) {
    wb::Workbook book;
    wb::Worksheet& ws = book.AddSheet(QStringLiteral("Data"));
    ws.DefineName(QStringLiteral("Petrol"), 10, 6);
    EXPECT_EQ(ws.Row(QStringLiteral("petrol")), 10);
    EXPECT_RAISES(book.Worksheets(QStringLiteral("Workings")), rt::errSubscriptOutOfRange);
    EXPECT_RAISES(book.Select(QStringLiteral("Workings")), rt::errSubscriptOutOfRange);
    EXPECT_RAISES(ws.Row(QStringLiteral("Diesel")), 1004);
    EXPECT_RAISES(ws.Enter(0, 1, QStringLiteral("1")), 1004);
    EXPECT_RAISES(ws.Value(1, 0), 1004);
    EXPECT_RAISES(ws.InsertRows(0, 1), 1004);
    EXPECT_RAISES(book.AddSheet(QStringLiteral("data")), 1004);
    EXPECT_RAISES(ws.AddComment(2, 2); ws.AddComment(2, 2), 1004);
    EXPECT_RAISES(ws.DefineName(QStringLiteral("B2"), 1, 1), 1004);
}

TEST(WorkbookCells, CommentsKeepTheirLooks) {
    wb::Workbook book;
    wb::Worksheet& ws = book.AddSheet(QStringLiteral("Employee"));
    ws.AddComment(5, 6).text = QStringLiteral("((15% x 20000) - 0)  x (365/365)) x 40% = 1,200.00");
    wb::Comment& c = *ws.CommentAt(5, 6);
    c.width = 300;
    c.height = 40;
    c.fontSize = 10;
    c.align = wb::HAlign::Right;
    ws.AddComment(2, 3);
    const auto all = ws.Comments();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].first, (wb::CellRef{2, 3}));
    EXPECT_EQ(all[0].second->text, QString());
    EXPECT_FALSE(all[1].second->visible);
    EXPECT_FLOAT_EQ(all[1].second->height, 40);
}

} // namespace

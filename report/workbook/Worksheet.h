#pragma once

#include "report/workbook/CellRef.h"
#include "report/workbook/CellStyle.h"
#include "report/workbook/CellValue.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <set>
#include <vector>

namespace wb {

class Workbook;

// A cell comment. Sizes in points, as the comment shape gives them.
struct Comment {
    QString text;
    float width = 96;
    float height = 55.5f;
    bool visible = false; // false: shown only while the pointer rests on the cell
    int fontSize = 8;
    HAlign align = HAlign::Left; // kept for readers of the workbook; the saved file shows left-aligned text
};

// A picture placed over the sheet: its top left corner at a cell (plus an offset) and its size, in points.
struct Picture {
    QByteArray data; // PNG, JPEG, GIF or BMP
    int row = 1;
    int col = 1;
    double xOffset = 0;
    double yOffset = 0;
    double width = 0;
    double height = 0;
    QString description;
};

enum class PageBreak { None, Automatic, Manual };
enum class Orientation { Portrait, Landscape };

// Print set-up. Margins in inches. Header and footer texts use the spreadsheet's codes (&L &C &R, &P page,
// &N pages, &D date, &A sheet name, &8 font size).
struct PageSetup {
    Orientation orientation = Orientation::Portrait;
    int paper = 9; // A4
    double leftMargin = 0.7, rightMargin = 0.7, topMargin = 0.75, bottomMargin = 0.75;
    double headerMargin = 0.3, footerMargin = 0.3;
    QString header;
    QString footer;
    int scale = 100;
    int fitWidth = 0;  // pages across, 0: not fitted
    int fitHeight = 0; // pages down, 0: as many as needed
    bool centerHorizontally = false;
    bool gridlines = false;
    std::optional<CellRange> printArea;
    int repeatFirstRow = 0; // rows repeated at the top of each page, 0: none
    int repeatLastRow = 0;
    int repeatFirstColumn = 0; // columns repeated at the left of each page, 0: none
    int repeatLastColumn = 0;
    std::vector<int> columnBreaks; // a page starts at each of these columns; only without fitting

    // The paper's room inside the margins, in points.
    double PrintableWidth() const;
    double PrintableHeight() const;
};

// What is selected: whole rows (first to last) or one cell.
struct Selection {
    int firstRow = 1;
    int lastRow = 1;
    int col = 1;
    bool wholeRows = false;
};

class Worksheet {
public:
    Worksheet(Workbook& parent, const QString& name);
    Worksheet(const Worksheet&) = delete;
    Worksheet& operator=(const Worksheet&) = delete;

    const QString& Name() const { return name_; }
    Workbook& Parent() const { return parent_; }
    bool Visible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }

    // Named cells, scoped to this sheet. A name follows its cells when rows move; a name whose cells are
    // all deleted is gone. Looking up a missing name raises 1004.
    void DefineName(const QString& name, const CellRange& range);
    void DefineName(const QString& name, int row, int col) {
        DefineName(name, CellRange{{row, col}, {row, col}});
    }
    bool HasName(const QString& name) const;
    CellRange Range(const QString& name) const;
    int Row(const QString& name) const { return Range(name).first.row; }
    QStringList Names() const;

    // What a total cell adds, as its template says, by the names of its rows: every row from the one
    // named `from` down to the row above the total, or (negates) minus the one named. The names follow
    // their rows, so a row moved in the template moves in or out of its total with it.
    struct Total {
        QString from;
        bool negates = false;
    };
    void DefineTotal(const QString& name, Total total);
    // Empty when the template gives the name no total.
    std::optional<Total> TotalOf(const QString& name) const;

    // Cell contents. Enter converts the text as the spreadsheet converts a typed or assigned text (numbers,
    // dates, "'" for text, "=" for a formula in either notation); the others store what they are given.
    // A row or column outside the sheet raises 1004, and so does a formula the workbook cannot compute.
    void Enter(int row, int col, const QString& text);
    void SetNumber(int row, int col, double value);
    void SetDate(int row, int col, const QDate& date); // a serial number, dated format on a General cell
    void SetText(int row, int col, const QString& text);
    void SetBool(int row, int col, bool value);
    void SetFormula(int row, int col, const QString& formula); // "=..." in A1 or R1C1 notation
    void ClearContents(int row, int col);

    // The value ("" reads of an empty cell give ""), computed for a formula.
    CellValue Value(int row, int col) const;
    QString Text(int row, int col) const { return Value(row, col).ToText(); }
    // The formula in A1 notation; empty when the cell holds none.
    QString Formula(int row, int col) const;
    bool IsEmpty(int row, int col) const;

    // Looks.
    CellStyle Style(int row, int col) const;
    void SetStyle(int row, int col, const CellStyle& style);
    void SetStyle(const CellRange& range, const CellStyle& style);
    void SetNumberFormat(int row, int col, const QString& format);
    double ColumnWidth(int col) const; // in characters; 8.43 unless set
    void SetColumnWidth(int col, double width);
    double RowHeight(int row) const; // in points; 15 unless set
    void SetRowHeight(int row, double points);
    bool RowHidden(int row) const;
    void SetRowsHidden(int firstRow, int lastRow, bool hidden);
    // A hidden column is neither shown nor printed.
    bool ColumnHidden(int col) const;
    void SetColumnsHidden(int firstCol, int lastCol, bool hidden);
    // Cells merged across the columns of one row: the first cell's contents and looks span them all, and
    // a wrapping text wraps within their joint width. Merging the same cells again changes nothing; other
    // merges of the same row may not overlap.
    void MergeAcross(int row, int firstCol, int lastCol);
    const std::vector<CellRange>& Merges() const { return merges_; }

    // Comments. AddComment on a cell that has one raises 1004.
    Comment& AddComment(int row, int col);
    Comment* CommentAt(int row, int col);
    const Comment* CommentAt(int row, int col) const;
    void DeleteComment(int row, int col);
    // Every comment of the sheet, row by row.
    std::vector<std::pair<CellRef, Comment*>> Comments();

    // Whole rows. Cells, looks, comments, names, pictures, page breaks and the formulas of every sheet
    // that point here move with their rows; references to deleted cells become #REF!.
    void InsertRows(int row, int count = 1);
    void DeleteRows(int row, int count = 1);

    // The selection: a cell, or whole rows; the saved workbook opens on it.
    void Select(int row, int col);
    void SelectRows(int firstRow, int lastRow);
    const Selection& CurrentSelection() const { return selection_; }

    // Pictures, in points. Data in a format the workbook cannot place raises 1004.
    Picture& AddPicture(const QByteArray& data, int row, int col, double width, double height);
    const std::vector<Picture>& Pictures() const { return pictures_; }

    // Printing.
    PageSetup& Page() { return page_; }
    const PageSetup& Page() const { return page_; }
    // Rows(row).PageBreak: the break above the row. Only None and Manual can be set.
    void SetPageBreak(int row, PageBreak kind);
    PageBreak PageBreakAt(int row) const;
    std::vector<int> ManualBreaks() const { return {manualBreaks_.begin(), manualBreaks_.end()}; }
    // The first row of each printed page after the first, manual and automatic breaks together.
    std::vector<int> PageStarts() const;
    // The height of the rows a page holds, in points at the row heights' own size (the print scale
    // taken out), and of the rows repeated at the top of each page.
    double PageRowRoom() const;
    double RepeatedRowsHeight() const;

    // The last row and column that hold anything (contents, looks or a comment); 0 for an empty sheet.
    int LastRow() const;
    int LastColumn() const;

    // Used by the workbook.
    struct Cell {
        CellValue value;
        QString formula;
        std::optional<CellStyle> style;
    };
    const std::map<int, std::map<int, Cell>>& Cells() const { return rows_; }
    void ShiftFormulas(const QString& targetSheet, int atRow, int count);
    const std::map<int, double>& ColumnWidths() const { return columnWidths_; }
    const std::map<int, double>& RowHeights() const { return rowHeights_; }
    const std::set<int>& HiddenRows() const { return hiddenRows_; }
    const std::set<int>& HiddenColumns() const { return hiddenColumns_; }

private:
    Cell& At(int row, int col);
    const Cell* Find(int row, int col) const;
    void SetValue(int row, int col, const CellValue& value);
    void MoveRows(int row, int count);

    struct NamedRange {
        QString name;
        CellRange range;
    };

    Workbook& parent_;
    QString name_;
    bool visible_ = true;
    std::map<int, std::map<int, Cell>> rows_;
    std::map<QString, NamedRange> names_; // by upper-case name
    std::map<QString, Total> totals_;     // by upper-case name
    std::map<CellRef, Comment> comments_;
    std::vector<Picture> pictures_;
    std::map<int, double> columnWidths_;
    std::map<int, double> rowHeights_;
    std::set<int> hiddenRows_;
    std::set<int> hiddenColumns_;
    std::vector<CellRange> merges_;
    std::set<int> manualBreaks_;
    Selection selection_;
    PageSetup page_;
};

} // namespace wb

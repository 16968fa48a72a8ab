/*
 * Holds one sheet's contents and looks in maps keyed by row and column numbers counted from 1,
 * creating a cell entry on first write through At and dropping it again when it is cleared and
 * unstyled. Formulas are stored in A1 notation and never cached: Value hands them to the parent
 * workbook to compute on each read. Inserting or deleting rows goes through MoveRows, which
 * renumbers every row-keyed store together and then has every sheet shift its formulas that point
 * here. PageStarts estimates where printed pages begin.
 */
#include "report/workbook/Worksheet.h"

#include "report/workbook/Formula.h"
#include "report/workbook/ImageInfo.h"
#include "report/workbook/SheetError.h"
#include "report/workbook/TypedEntry.h"
#include "report/workbook/Workbook.h"
#include "runtime/date/Dates.h"

#include <QRegularExpression>

#include <algorithm>

namespace wb {

namespace {

// The width and height reported for columns and rows that were never set.
constexpr double kDefaultColumnWidth = 8.43;
constexpr double kDefaultRowHeight = 15;

// A cell counts as General when it has no style, no number format or the format General in any
// case; only such cells take the automatic format from Enter or SetDate.
bool IsGeneral(const std::optional<CellStyle>& style) {
    return !style || style->numberFormat.isEmpty() ||
           style->numberFormat.compare(QStringLiteral("General"), Qt::CaseInsensitive) == 0;
}

// Row numbers after inserting (count > 0) or deleting (count < 0) rows at row; 0 when the row is deleted.
int MovedRow(int r, int row, int count) {
    // Example: deleting 2 rows at row 5 (count -2), rows up to 4 stay, rows 5 and 6 give 0 and row
    // 7 becomes 5; inserting 3 at row 5 moves row 5 to 8.
    if (r < row)
        return r;
    if (count > 0)
        return r + count;
    if (r < row - count)
        return 0;
    return r + count;
}

} // namespace

Worksheet::Worksheet(Workbook& parent, const QString& name) : parent_(parent), name_(name) {}

// --- names -----------------------------------------------------------------------------------------

void Worksheet::DefineName(const QString& name, const CellRange& range) {
    static const QRegularExpression valid(QStringLiteral("^[A-Za-z_\\\\][A-Za-z0-9_.]*$"));
    if (!valid.match(name).hasMatch() || ParseA1(name) ||
        QRegularExpression(QStringLiteral("^[RrCc]$")).match(name).hasMatch())
        RaiseSheetError(QStringLiteral("\"%1\" is not a name the spreadsheet accepts").arg(name));
    CheckCell(range.first.row, range.first.col);
    CheckCell(range.last.row, range.last.col);
    names_[name.toUpper()] = NamedRange{name, range};
}

bool Worksheet::HasName(const QString& name) const {
    return names_.count(name.toUpper()) > 0;
}

CellRange Worksheet::Range(const QString& name) const {
    const auto it = names_.find(name.toUpper());
    if (it == names_.end())
        RaiseSheetError(QStringLiteral("Method 'Range' of object '_Worksheet' failed: no name %1 on sheet %2")
                            .arg(name, name_));
    return it->second.range;
}

void Worksheet::DefineTotal(const QString& name, Total total) {
    // Keyed like names, upper-cased, so a later total of the same name in any case replaces the
    // earlier one.
    totals_[name.toUpper()] = std::move(total);
}

std::optional<Worksheet::Total> Worksheet::TotalOf(const QString& name) const {
    const auto it = totals_.find(name.toUpper());
    if (it == totals_.end())
        return std::nullopt;
    return it->second;
}

QStringList Worksheet::Names() const {
    QStringList names;
    for (const auto& [key, n] : names_)
        names << n.name;
    return names;
}

// --- contents --------------------------------------------------------------------------------------

Worksheet::Cell& Worksheet::At(int row, int col) {
    // Creates an empty cell entry, and its row, when none exists; the readers use Find, which
    // creates nothing.
    CheckCell(row, col);
    return rows_[row][col];
}

const Worksheet::Cell* Worksheet::Find(int row, int col) const {
    const auto r = rows_.find(row);
    if (r == rows_.end())
        return nullptr;
    const auto c = r->second.find(col);
    return c == r->second.end() ? nullptr : &c->second;
}

void Worksheet::SetValue(int row, int col, const CellValue& value) {
    Cell& cell = At(row, col);
    cell.value = value;
    // Clearing the formula makes the cell a plain value again, since Value reads a formula first.
    cell.formula.clear();
}

void Worksheet::Enter(int row, int col, const QString& text) {
    CheckCell(row, col);
    const Entry entry = InterpretEntry(text);
    switch (entry.kind) {
    case Entry::Kind::Clear:
        ClearContents(row, col);
        return;
    case Entry::Kind::Formula:
        SetFormula(row, col, entry.formula);
        return;
    case Entry::Kind::Value:
        SetValue(row, col, entry.value);
        // Find cannot be null here because SetValue has just created the cell; the format the
        // entry brings, such as a date's, goes only onto a cell without a format of its own.
        if (!entry.numberFormat.isEmpty() && IsGeneral(Find(row, col)->style))
            SetNumberFormat(row, col, entry.numberFormat);
        return;
    }
}

void Worksheet::SetNumber(int row, int col, double value) {
    // Infinities and NaN are refused before the cell is touched.
    if (!std::isfinite(value))
        RaiseSheetError(QStringLiteral("A cell cannot hold an infinite or undefined number"));
    SetValue(row, col, CellValue::Num(value));
}

void Worksheet::SetDate(int row, int col, const QDate& date) {
    // Stored as the serial number from rt::ToSerial and shown as dd/mm/yyyy unless the cell
    // already has a format other than General.
    SetValue(row, col, CellValue::Num(rt::ToSerial(date)));
    if (IsGeneral(Find(row, col)->style))
        SetNumberFormat(row, col, QStringLiteral("dd/mm/yyyy"));
}

void Worksheet::SetText(int row, int col, const QString& text) {
    // Empty text clears the cell instead of storing an empty string.
    if (text.isEmpty()) {
        ClearContents(row, col);
        return;
    }
    SetValue(row, col, CellValue::Str(text));
}

void Worksheet::SetBool(int row, int col, bool value) {
    SetValue(row, col, CellValue::Boolean(value));
}

void Worksheet::SetFormula(int row, int col, const QString& formula) {
    CheckCell(row, col);
    // The formula is turned into A1 notation relative to this cell and checked first; the cell
    // changes only after both calls return.
    const QString a1 = formula::FromR1C1(formula, row, col);
    formula::CheckSyntax(a1);
    Cell& cell = At(row, col);
    cell.formula = a1;
    // The stored value is dropped, and the cell's value now comes from the formula.
    cell.value = CellValue();
}

void Worksheet::ClearContents(int row, int col) {
    CheckCell(row, col);
    const auto r = rows_.find(row);
    if (r == rows_.end())
        return;
    const auto c = r->second.find(col);
    if (c == r->second.end())
        return;
    // A styled cell keeps its entry so its looks survive; only its value and formula are emptied.
    if (c->second.style) {
        c->second.value = CellValue();
        c->second.formula.clear();
        return;
    }
    // An unstyled cell is removed, and its row too once the row is empty, so LastRow and
    // LastColumn stop counting it.
    r->second.erase(c);
    if (r->second.empty())
        rows_.erase(r);
}

CellValue Worksheet::Value(int row, int col) const {
    CheckCell(row, col);
    const Cell* cell = Find(row, col);
    if (!cell)
        return {};
    if (cell->formula.isEmpty())
        return cell->value;
    // Computed anew on every read, under the workbook's guard against circular references.
    return parent_.Compute(*this, row, col, cell->formula);
}

QString Worksheet::Formula(int row, int col) const {
    CheckCell(row, col);
    const Cell* cell = Find(row, col);
    return cell ? cell->formula : QString();
}

bool Worksheet::IsEmpty(int row, int col) const {
    const Cell* cell = Find(row, col);
    // A styled cell with neither a value nor a formula counts as empty.
    return !cell || (cell->formula.isEmpty() && cell->value.IsEmpty());
}

// --- looks -----------------------------------------------------------------------------------------

CellStyle Worksheet::Style(int row, int col) const {
    CheckCell(row, col);
    const Cell* cell = Find(row, col);
    return cell && cell->style ? *cell->style : CellStyle();
}

void Worksheet::SetStyle(int row, int col, const CellStyle& style) {
    At(row, col).style = style;
}

void Worksheet::SetStyle(const CellRange& range, const CellStyle& style) {
    CheckCell(range.first.row, range.first.col);
    CheckCell(range.last.row, range.last.col);
    for (int r = range.first.row; r <= range.last.row; ++r)
        for (int c = range.first.col; c <= range.last.col; ++c)
            SetStyle(r, c, style);
}

void Worksheet::SetNumberFormat(int row, int col, const QString& format) {
    Cell& cell = At(row, col);
    // An unstyled cell first gets a default style, so only the number format differs from a plain
    // cell.
    if (!cell.style)
        cell.style = CellStyle();
    cell.style->numberFormat = format;
}

double Worksheet::ColumnWidth(int col) const {
    const auto it = columnWidths_.find(col);
    return it == columnWidths_.end() ? kDefaultColumnWidth : it->second;
}

void Worksheet::SetColumnWidth(int col, double width) {
    CheckCell(1, col);
    // Widths run from 0 to 255 and row heights below from 0 to 409 points; anything outside
    // raises.
    if (width < 0 || width > 255)
        RaiseSheetError(QStringLiteral("Column width %1 is out of range").arg(width));
    columnWidths_[col] = width;
}

double Worksheet::RowHeight(int row) const {
    const auto it = rowHeights_.find(row);
    return it == rowHeights_.end() ? kDefaultRowHeight : it->second;
}

void Worksheet::SetRowHeight(int row, double points) {
    CheckCell(row, 1);
    if (points < 0 || points > 409)
        RaiseSheetError(QStringLiteral("Row height %1 is out of range").arg(points));
    rowHeights_[row] = points;
}

bool Worksheet::RowHidden(int row) const {
    return hiddenRows_.count(row) > 0;
}

void Worksheet::SetRowsHidden(int firstRow, int lastRow, bool hidden) {
    CheckCell(firstRow, 1);
    CheckCell(lastRow, 1);
    for (int r = firstRow; r <= lastRow; ++r) {
        if (hidden)
            hiddenRows_.insert(r);
        else
            hiddenRows_.erase(r);
    }
}

bool Worksheet::ColumnHidden(int col) const {
    return hiddenColumns_.count(col) > 0;
}

void Worksheet::SetColumnsHidden(int firstCol, int lastCol, bool hidden) {
    CheckCell(1, firstCol);
    CheckCell(1, lastCol);
    for (int c = firstCol; c <= lastCol; ++c) {
        if (hidden)
            hiddenColumns_.insert(c);
        else
            hiddenColumns_.erase(c);
    }
}

void Worksheet::MergeAcross(int row, int firstCol, int lastCol) {
    CheckCell(row, firstCol);
    CheckCell(row, lastCol);
    // A merge lies within one row and spans at least two columns. The same merge again is ignored;
    // one overlapping an existing merge on that row raises.
    if (lastCol <= firstCol)
        RaiseSheetError(QStringLiteral("A merge needs two columns or more"));
    for (const CellRange& m : merges_) {
        if (m.first.row != row)
            continue;
        if (m.first.col == firstCol && m.last.col == lastCol)
            return;
        if (firstCol <= m.last.col && lastCol >= m.first.col)
            RaiseSheetError(QStringLiteral("Cells of row %1 are merged already").arg(row));
    }
    merges_.push_back(CellRange{{row, firstCol}, {row, lastCol}});
}

// --- comments --------------------------------------------------------------------------------------

Comment& Worksheet::AddComment(int row, int col) {
    CheckCell(row, col);
    const CellRef at{row, col};
    // A second comment on one cell raises; the map creates the new comment with default settings.
    if (comments_.count(at))
        RaiseSheetError(QStringLiteral("Cell %1 already has a comment").arg(A1(row, col)));
    return comments_[at];
}

Comment* Worksheet::CommentAt(int row, int col) {
    const auto it = comments_.find(CellRef{row, col});
    return it == comments_.end() ? nullptr : &it->second;
}

const Comment* Worksheet::CommentAt(int row, int col) const {
    const auto it = comments_.find(CellRef{row, col});
    return it == comments_.end() ? nullptr : &it->second;
}

void Worksheet::DeleteComment(int row, int col) {
    comments_.erase(CellRef{row, col});
}

// The pointers lead into comments_ and stay valid until their comment is erased or rows move,
// which rebuilds the map.
std::vector<std::pair<CellRef, Comment*>> Worksheet::Comments() {
    std::vector<std::pair<CellRef, Comment*>> all;
    for (auto& [at, comment] : comments_)
        all.emplace_back(at, &comment);
    return all;
}

// --- rows ------------------------------------------------------------------------------------------

void Worksheet::InsertRows(int row, int count) {
    CheckCell(row, 1);
    if (count <= 0)
        return;
    // Refused when the last used row would be pushed past kMaxRows.
    if (LastRow() + count > kMaxRows)
        RaiseSheetError(QStringLiteral("Rows cannot be inserted: the sheet is full"));
    MoveRows(row, count);
}

void Worksheet::DeleteRows(int row, int count) {
    CheckCell(row, 1);
    if (count <= 0)
        return;
    // The last row to delete must also lie on the sheet.
    CheckCell(row + count - 1, 1);
    MoveRows(row, -count);
}

// Renumbers cells, row heights, hidden rows, manual breaks, comments, names, the print area,
// pictures and merges through MovedRow, dropping what sat on deleted rows, then shifts the
// formulas of every sheet.
void Worksheet::MoveRows(int row, int count) {
    // Cells.
    std::map<int, std::map<int, Cell>> rows;
    for (auto& [r, cells] : rows_)
        if (const int to = MovedRow(r, row, count))
            rows[to] = std::move(cells);
    rows_ = std::move(rows);

    // Row looks and breaks.
    auto moveKeys = [&](auto& map) {
        // Serves both the sets of row numbers, whose entries are plain ints, and the row-height
        // map, whose entries are pairs; each container is rebuilt because changing a key in place
        // would break its order.
        std::remove_reference_t<decltype(map)> moved;
        for (auto& entry : map) {
            if constexpr (std::is_same_v<std::remove_cvref_t<decltype(entry)>, int>) {
                if (const int to = MovedRow(entry, row, count))
                    moved.insert(to);
            } else {
                if (const int to = MovedRow(entry.first, row, count))
                    moved[to] = entry.second;
            }
        }
        map = std::move(moved);
    };
    moveKeys(rowHeights_);
    moveKeys(hiddenRows_);
    moveKeys(manualBreaks_);

    // Comments.
    std::map<CellRef, Comment> comments;
    for (auto& [at, comment] : comments_)
        if (const int to = MovedRow(at.row, row, count))
            comments[CellRef{to, at.col}] = std::move(comment);
    comments_ = std::move(comments);

    // Names: a block keeps the rows of it that remain.
    auto moveRange = [&](CellRange& range) {
        int top = range.first.row, bottom = range.last.row;
        // An insertion moves each end on its own: rows inserted at or above the top shift the
        // block, and rows inserted inside it stretch it.
        if (count > 0) {
            top = MovedRow(top, row, count);
            bottom = MovedRow(bottom, row, count);
            range.first.row = top;
            range.last.row = bottom;
            return true;
        }
        // When rows are deleted, a block lying wholly in the deleted rows is dropped, and any end
        // inside them moves to the edge of what remains. Example: rows 3 to 10 with rows 5 and 6
        // deleted become 3 to 8, and rows 5 to 8 with rows 4 to 6 deleted become 4 to 5.
        const int lastGone = row - count - 1;
        if (top >= row && bottom <= lastGone)
            return false;
        top = top > lastGone ? top + count : std::min(top, row);
        bottom = bottom > lastGone ? bottom + count : std::min(bottom, row - 1);
        range.first.row = top;
        range.last.row = bottom;
        return true;
    };
    for (auto it = names_.begin(); it != names_.end();) {
        if (moveRange(it->second.range))
            ++it;
        else
            it = names_.erase(it);
    }
    if (page_.printArea && !moveRange(*page_.printArea))
        page_.printArea.reset();

    // Pictures stay over the rows they sit on; those on deleted rows go with them.
    std::vector<Picture> pictures;
    for (Picture& p : pictures_)
        if (const int to = MovedRow(p.row, row, count)) {
            p.row = to;
            pictures.push_back(std::move(p));
        }
    pictures_ = std::move(pictures);

    // Merges go with their row.
    std::vector<CellRange> merges;
    // Merges cover a single row, so both ends take the new row number.
    for (CellRange m : merges_)
        if (const int to = MovedRow(m.first.row, row, count)) {
            m.first.row = m.last.row = to;
            merges.push_back(m);
        }
    merges_ = std::move(merges);

    // Formulas of every sheet that point here.
    for (int i = 0; i < parent_.SheetCount(); ++i)
        parent_.SheetAt(i).ShiftFormulas(name_, row, count);
}

// Each formula on this sheet is replaced by what formula::ShiftRows returns, given this sheet's
// name, the sheet whose rows moved, the row and the signed count.
void Worksheet::ShiftFormulas(const QString& targetSheet, int atRow, int count) {
    for (auto& [r, cells] : rows_)
        for (auto& [c, cell] : cells)
            if (!cell.formula.isEmpty())
                cell.formula = formula::ShiftRows(cell.formula, name_, targetSheet, atRow, count);
}

// --- selection -------------------------------------------------------------------------------------

void Worksheet::Select(int row, int col) {
    CheckCell(row, col);
    // A single cell; SelectRows below takes its two rows in either order, stores the lower first
    // and uses column 1.
    selection_ = Selection{row, row, col, false};
}

void Worksheet::SelectRows(int firstRow, int lastRow) {
    CheckCell(firstRow, 1);
    CheckCell(lastRow, 1);
    selection_ = Selection{std::min(firstRow, lastRow), std::max(firstRow, lastRow), 1, true};
}

// --- pictures --------------------------------------------------------------------------------------

Picture& Worksheet::AddPicture(const QByteArray& data, int row, int col, double width, double height) {
    CheckCell(row, col);
    // The data must be a picture ReadImageInfo can read, and the size must be positive, so Save
    // can scale it.
    if (!ReadImageInfo(data))
        RaiseSheetError(QStringLiteral("The picture is not in a format the workbook can place"));
    if (width <= 0 || height <= 0)
        RaiseSheetError(QStringLiteral("A picture needs a size"));
    Picture p;
    p.data = data;
    p.row = row;
    p.col = col;
    p.width = width;
    p.height = height;
    pictures_.push_back(std::move(p));
    return pictures_.back();
}

// --- printing --------------------------------------------------------------------------------------

void Worksheet::SetPageBreak(int row, PageBreak kind) {
    CheckCell(row, 1);
    if (kind == PageBreak::Automatic)
        RaiseSheetError(QStringLiteral("An automatic page break cannot be set"));
    // Setting None, or a manual break at row 1, removes any manual break at the row.
    if (kind == PageBreak::Manual && row > 1)
        manualBreaks_.insert(row);
    else
        manualBreaks_.erase(row);
}

PageBreak Worksheet::PageBreakAt(int row) const {
    CheckCell(row, 1);
    // A manual break is reported first; otherwise the row is Automatic when PageStarts begins a
    // page there.
    if (manualBreaks_.count(row))
        return PageBreak::Manual;
    const std::vector<int> starts = PageStarts();
    return std::binary_search(starts.begin(), starts.end(), row) ? PageBreak::Automatic : PageBreak::None;
}

namespace {

// The paper's width and height in inches as it is turned (A4 unless another paper is set: letter).
std::pair<double, double> PaperInches(const PageSetup& page) {
    const bool a4 = page.paper == 9;
    const double shortSide = a4 ? 8.27 : 8.5, longSide = a4 ? 11.69 : 11.0;
    return page.orientation == Orientation::Landscape ? std::pair{longSide, shortSide}
                                                      : std::pair{shortSide, longSide};
}

} // namespace

double PageSetup::PrintableWidth() const {
    // In points, with margins in inches: A4 portrait with 0.7-inch margins gives (8.27 - 1.4) x 72
    // = 494.64.
    return (PaperInches(*this).first - leftMargin - rightMargin) * 72;
}

double PageSetup::PrintableHeight() const {
    return (PaperInches(*this).second - topMargin - bottomMargin) * 72;
}

// The page height in unscaled row points: the printable height divided by the print scale, or by
// the fitting scale. Example: 700 points printable, rows totalling 1400 and fitHeight 1 give a
// scale of 0.5 and a room of 1400.
double Worksheet::PageRowRoom() const {
    const double printWidth = page_.PrintableWidth();
    const double printHeight = page_.PrintableHeight();
    int firstRow = 1, lastRow = LastRow(), firstCol = 1, lastCol = LastColumn();
    if (page_.printArea) {
        firstRow = page_.printArea->first.row;
        lastRow = page_.printArea->last.row;
        firstCol = page_.printArea->first.col;
        lastCol = page_.printArea->last.col;
    }
    double scale = page_.scale / 100.0;
    if (page_.fitWidth > 0 || page_.fitHeight > 0) {
        double width = 0, height = 0;
        for (int c = firstCol; c <= lastCol; ++c)
            if (!ColumnHidden(c))
                width += (ColumnWidth(c) * 7 + 5) * 0.75;
        for (int r = firstRow; r <= lastRow; ++r)
            height += RowHidden(r) ? 0.0 : RowHeight(r);
        // Fitting replaces the print scale and only ever shrinks: a sheet that already fits keeps
        // a scale of 1.
        scale = 1;
        if (page_.fitWidth > 0 && width > 0)
            scale = std::min(scale, page_.fitWidth * printWidth / width);
        if (page_.fitHeight > 0 && height > 0)
            scale = std::min(scale, page_.fitHeight * printHeight / height);
    }
    return printHeight / scale;
}

double Worksheet::RepeatedRowsHeight() const {
    // Counts the rows from repeatFirstRow to repeatLastRow, or the first alone when the last is
    // lower; hidden rows take no room.
    double repeated = 0;
    if (page_.repeatFirstRow > 0)
        for (int r = page_.repeatFirstRow; r <= std::max(page_.repeatFirstRow, page_.repeatLastRow); ++r)
            repeated += RowHidden(r) ? 0.0 : RowHeight(r);
    return repeated;
}

std::vector<int> Worksheet::PageStarts() const {
    int firstRow = 1, lastRow = LastRow();
    if (page_.printArea) {
        firstRow = page_.printArea->first.row;
        lastRow = page_.printArea->last.row;
    }
    if (page_.fitHeight > 0) {
        // Fitted to its pages: only the manual breaks split it.
        std::vector<int> starts;
        // Only manual breaks after the first row and up to the last row count.
        for (int b : manualBreaks_)
            if (b > firstRow && b <= lastRow)
                starts.push_back(b);
        return starts;
    }
    const double available = PageRowRoom();
    // Rows repeated at the top of each page take their room again on every page after the first.
    const double repeated = RepeatedRowsHeight();
    auto rowHeight = [&](int r) { return RowHidden(r) ? 0.0 : RowHeight(r); };
    std::vector<int> starts;
    int pageStart = firstRow;
    double used = 0;
    for (int r = firstRow; r <= lastRow; ++r) {
        const double h = rowHeight(r);
        // Every page takes at least one row, even a row taller than the room. Example: with a room
        // of 700 and 15-point rows, rows 1 to 46 fill 690 and row 47 would reach 705, so row 47
        // starts page 2.
        if (r > pageStart && (manualBreaks_.count(r) || used + h > available)) {
            starts.push_back(r);
            pageStart = r;
            // A new page begins with the repeated rows' height already used, unless that page
            // still starts within the repeated rows.
            used = r > page_.repeatLastRow ? repeated : 0;
        }
        used += h;
    }
    // The start row of each page after the first, in increasing order, which the binary search in
    // PageBreakAt relies on.
    return starts;
}

int Worksheet::LastRow() const {
    // The highest row holding a cell entry or a comment; pictures, merges and row looks alone do
    // not count, and the sorted map puts the highest row last.
    int last = rows_.empty() ? 0 : rows_.rbegin()->first;
    if (!comments_.empty())
        last = std::max(last, comments_.rbegin()->first.row);
    return last;
}

int Worksheet::LastColumn() const {
    // Scans every row, because column order holds only within a row; comment columns count too.
    int last = 0;
    for (const auto& [r, cells] : rows_)
        if (!cells.empty())
            last = std::max(last, cells.rbegin()->first);
    for (const auto& [at, comment] : comments_)
        last = std::max(last, at.col);
    return last;
}

} // namespace wb

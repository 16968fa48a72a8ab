#pragma once

#include <QString>

#include <optional>

namespace wb {

// Rows and columns count from 1, as a spreadsheet numbers them.
inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 16384;

struct CellRef {
    int row = 0;
    int col = 0;
    bool operator==(const CellRef&) const = default;
    auto operator<=>(const CellRef&) const = default;
};

// A block of cells, first to last inclusive.
struct CellRange {
    CellRef first;
    CellRef last;
    bool Contains(int row, int col) const {
        return row >= first.row && row <= last.row && col >= first.col && col <= last.col;
    }
};

// "A", "B", ... "Z", "AA" ...
QString ColumnLetters(int col);
// "D40"
QString A1(int row, int col);
// "D40" or "$D$40" (also "d40"); empty when the text is not one cell address.
std::optional<CellRef> ParseA1(const QString& text);
// "B2:D4" or one cell; empty when the text is neither.
std::optional<CellRange> ParseA1Range(const QString& text);

// Raises the spreadsheet's error for a row or column outside the sheet.
void CheckCell(int row, int col);

} // namespace wb

#include "report/workbook/TextFit.h"

#include "report/workbook/Workbook.h"
#include "report/workbook/Worksheet.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace wb {

namespace {

// Advance widths of the printable ASCII characters, space to "~", in thousandths of the font size.
constexpr int kRegular[95] = {278, 278, 355, 556, 556, 889, 667,  191, 333, 333, 389, 584, 278,
                              333, 278, 278,                                                    // space to /
                              556, 556, 556, 556, 556, 556, 556,  556, 556, 556,                // 0 to 9
                              278, 278, 584, 584, 584, 556, 1015,                               // : to @
                              667, 667, 722, 722, 667, 611, 778,  722, 278, 500, 667, 556, 833, // A to M
                              722, 778, 667, 778, 722, 667, 611,  722, 667, 944, 667, 667, 611, // N to Z
                              278, 278, 278, 469, 556, 333,                                     // [ to `
                              556, 556, 500, 556, 556, 278, 556,  556, 222, 222, 500, 222, 833, // a to m
                              556, 556, 556, 556, 333, 500, 278,  556, 500, 722, 500, 500, 500, // n to z
                              334, 260, 334, 584};                                              // { to ~
// Bold faces run wider; no character of the regular face is wider than an "@" or "W" of the bold.
constexpr double kBoldWidening = 1.1;
// Any other character is taken as wide as a capital "M".
constexpr int kOther = 833;

// The spreadsheet's margin at each side of a cell's text, in points.
constexpr double kCellMargin = 2.25;

} // namespace

double TextPoints(const QString& text, double fontPoints, bool bold) {
    double thousandths = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        thousandths += u >= 32 && u < 127 ? kRegular[u - 32] : kOther;
    }
    return thousandths / 1000 * fontPoints * (bold ? kBoldWidening : 1);
}

int WrappedLines(const QString& text, double fontPoints, double roomPoints, bool bold) {
    const double room = roomPoints - 2 * kCellMargin;
    const double blank = TextPoints(QStringLiteral(" "), fontPoints, bold);
    int lines = 0;
    for (const QString& paragraph : text.split(u'\n')) {
        ++lines;
        double used = -1; // nothing on the line yet
        for (const QString& word : paragraph.split(u' ')) {
            const double w = TextPoints(word, fontPoints, bold);
            if (used < 0) {
                used = w;
            } else if (used + blank + w <= room) {
                used += blank + w;
            } else {
                ++lines;
                used = w;
            }
            // A word wider than the line is broken over as many lines as it fills.
            if (used > room && room > 0) {
                const int extra = static_cast<int>(std::ceil(used / room)) - 1;
                lines += extra;
                used -= extra * room;
            }
        }
    }
    return lines;
}

double LinesHeight(int lines, double fontPoints) {
    // A line of text and the spacing below it, as the spreadsheet sets a row that fits one line.
    return std::max(1, lines) * std::ceil(fontPoints * 1.3 * 4) / 4;
}

int ColumnPixels(const Worksheet& ws, int col) {
    if (ws.ColumnHidden(col))
        return 0;
    // Characters of the digit width, 7 pixels, and 5 pixels of padding; a narrow column scales both.
    const double chars = ws.ColumnWidth(col);
    constexpr double digit = 7, padding = 5;
    if (chars < 1)
        return static_cast<int>(chars * (digit + padding) + 0.5);
    return static_cast<int>(chars * digit + 0.5) + static_cast<int>(padding);
}

double ColumnPoints(const Worksheet& ws, int col) {
    return ColumnPixels(ws, col) * 0.75;
}

bool WrapWithin(Worksheet& ws, int row, int col, int lastCol) {
    if (!ws.Value(row, col).IsText())
        return false;
    CellStyle style = ws.Style(row, col);
    const double defaultSize = ws.Parent().DefaultFont().fontSize;
    const double size = style.fontSize > 0 ? style.fontSize : defaultSize > 0 ? defaultSize : 10;
    double room = 0;
    for (int c = col; c <= lastCol; ++c)
        room += ColumnPoints(ws, c);
    const int lines = WrappedLines(ws.Text(row, col), size, room, style.bold);
    if (lines <= 1)
        return false;
    style.wrap = true;
    style.vAlign = VAlign::Top;
    ws.SetStyle(row, col, style);
    if (lastCol > col)
        ws.MergeAcross(row, col, lastCol);
    ws.SetRowHeight(row, std::max(ws.RowHeight(row), LinesHeight(lines, size)));
    return true;
}

} // namespace wb

/*
 * Converts between row and column numbers and A1 cell text, and checks that positions lie inside
 * the sheet. Parsing accepts dollar signs and either case. Any address with row 0 or beyond
 * kMaxRows or kMaxColumns comes back empty rather than raising.
 */
#include "report/workbook/CellRef.h"

#include "report/workbook/SheetError.h"

#include <QRegularExpression>

namespace wb {

QString ColumnLetters(int col) {
    QString letters;
    while (col > 0) {
        // Base 26 with no zero digit. Subtracting 1 first makes 26 give Z rather than a carry. For
        // example, 28 gives rem 1 (B), then col becomes 1 and gives rem 0 (A), so the result is
        // AB.
        const int rem = (col - 1) % 26;
        letters.prepend(QChar(u'A' + rem));
        col = (col - 1) / 26;
    }
    return letters;
}

QString A1(int row, int col) {
    return ColumnLetters(col) + QString::number(row);
}

std::optional<CellRef> ParseA1(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^\\$?([A-Za-z]{1,3})\\$?([0-9]{1,7})$"));
    const QRegularExpressionMatch m = re.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    int col = 0;
    for (const QChar c : m.captured(1).toUpper())
        col = col * 26 + (c.unicode() - u'A' + 1);
    const int row = m.captured(2).toInt();
    // The pattern allows up to ZZZ (18278) and seven digits, so this test enforces the real
    // limits. For example, A0 and XFE1 are rejected here.
    if (row < 1 || row > kMaxRows || col < 1 || col > kMaxColumns)
        return std::nullopt;
    return CellRef{row, col};
}

std::optional<CellRange> ParseA1Range(const QString& text) {
    const int colon = text.indexOf(u':');
    if (colon < 0) {
        const auto cell = ParseA1(text);
        if (!cell)
            return std::nullopt;
        return CellRange{*cell, *cell};
    }
    const auto a = ParseA1(text.left(colon));
    const auto b = ParseA1(text.mid(colon + 1));
    if (!a || !b)
        return std::nullopt;
    // Corners are normalised, so "D4:B2" gives first (2,2) and last (4,4).
    return CellRange{{std::min(a->row, b->row), std::min(a->col, b->col)},
                     {std::max(a->row, b->row), std::max(a->col, b->col)}};
}

void CheckCell(int row, int col) {
    if (row < 1 || row > kMaxRows || col < 1 || col > kMaxColumns)
        RaiseSheetError(QStringLiteral("Cell (%1, %2) lies outside the sheet").arg(row).arg(col));
}

} // namespace wb

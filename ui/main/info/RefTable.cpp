#include "ui/main/info/RefTable.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <vector>

namespace info {

namespace {
constexpr int kStyleRole = Qt::UserRole + 1;
}

RefTable::RefTable(int rows, int columns, QWidget* parent) : QTableWidget(rows, columns, parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWordWrap(true);
    setGridStyle(Qt::SolidLine);
    const int line = fontMetrics().height() + 5;
    verticalHeader()->setMinimumSectionSize(line);
    verticalHeader()->setDefaultSectionSize(line);
    setStyleSheet(QStringLiteral("QTableWidget { background: white; gridline-color: #d4d4d4; }"));
}

void RefTable::Put(int row, int column, const QString& text, int style, int rowSpan, int colSpan) {
    auto* item = new QTableWidgetItem(text);
    QFont f = font();
    if (style & (Bold | Title))
        f.setBold(true);
    if (style & Title)
        f.setPointSizeF(f.pointSizeF() * 1.25);
    item->setFont(f);
    Qt::Alignment align = Qt::AlignVCenter;
    align |= (style & Centre) ? Qt::AlignHCenter : (style & Right) ? Qt::AlignRight : Qt::AlignLeft;
    item->setTextAlignment(align);
    item->setFlags(Qt::ItemIsEnabled);
    item->setData(kStyleRole, style);
    setItem(row, column, item);
    if (rowSpan > 1 || colSpan > 1)
        setSpan(row, column, rowSpan, colSpan);
    if (style & Title)
        setRowHeight(row, QFontMetrics(f).height() + 8);
    const int lines = (style & Wrap) ? 2 : int(text.count(QLatin1Char('\n'))) + 1;
    if (lines > 1 && rowSpan == 1)
        setRowHeight(row, std::max(rowHeight(row), QFontMetrics(f).height() * lines + 6));
}

void RefTable::PutRow(int row, int column, const QStringList& texts, int style) {
    for (int i = 0; i < texts.size(); ++i)
        if (!texts[i].isEmpty())
            Put(row, column + i, texts[i], style);
}

QString RefTable::Text(int row, int column) const {
    const QTableWidgetItem* it = item(row, column);
    return it ? it->text() : QString();
}

void RefTable::FitColumns() {
    // What the view needs around a text: the item margins and the grid line.
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + 1;
    std::vector<int> widths(columnCount(), 20);
    for (int r = 0; r < rowCount(); ++r) {
        for (int c = 0; c < columnCount(); ++c) {
            const QTableWidgetItem* it = item(r, c);
            if (!it || columnSpan(r, c) > 1)
                continue;
            const QFontMetrics fm(it->font());
            const bool wraps = it->data(kStyleRole).toInt() & Wrap;
            int w = 0;
            for (const QString& line : it->text().split(QLatin1Char('\n')))
                if (wraps)
                    for (const QString& word : line.split(QLatin1Char(' ')))
                        w = std::max(w, fm.horizontalAdvance(word + QLatin1Char(' ')));
                else
                    w = std::max(w, fm.horizontalAdvance(line));
            widths[c] = std::max(widths[c], w + margins);
        }
    }
    int total = 0;
    for (int w : widths)
        total += w;
    const int available = viewport()->width();
    if (total < available && !widths.empty()) {
        const int extra = available - total;
        for (std::size_t c = 0; c < widths.size(); ++c)
            widths[c] += extra / int(widths.size()) + (int(c) < extra % int(widths.size()) ? 1 : 0);
    }
    for (int c = 0; c < columnCount(); ++c)
        setColumnWidth(c, widths[c]);
}

void RefTable::resizeEvent(QResizeEvent* event) {
    QTableWidget::resizeEvent(event);
    FitColumns();
}

} // namespace info

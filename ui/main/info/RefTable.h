#pragma once

#include <QString>
#include <QTableWidget>

namespace info {

// A read-only reference table drawn like a worksheet: no row or column headers, texts exactly as given,
// headings bold, titles larger. Columns share out the table's width after each has room for its texts.
class RefTable : public QTableWidget {
    Q_OBJECT
public:
    enum Style { Plain = 0, Bold = 1, Title = 2, Centre = 4, Right = 8, Wrap = 16 };

    RefTable(int rows, int columns, QWidget* parent);

    // Puts a text in a cell, spanning rowSpan x colSpan cells.
    void Put(int row, int column, const QString& text, int style = Plain, int rowSpan = 1, int colSpan = 1);
    // Puts texts into a row from a column on, one a cell.
    void PutRow(int row, int column, const QStringList& texts, int style = Plain);
    QString Text(int row, int column) const;

    // Sets the column widths once every cell is in: the texts of unspanned cells first, then the spare width
    // shared out evenly; rows keep one line's height unless a cell holds more lines.
    void FitColumns();

protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace info

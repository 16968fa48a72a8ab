/*
 * Builds a modal list of an open record set's rows, lets the user pick one and returns that row's
 * key. SelectRecord copies the rows into a QStandardItemModel shown by a QTreeView and restores
 * the column widths from the per-user settings. It then runs the window through the shared modal
 * runner, saves the widths back and reads the key stored on the chosen row's first cell.
 * SetOptions takes effect only if it is called before SelectRecord. The runner is one static,
 * shared by every selector.
 */
#include "ui/outside/RecordSelectorDialog.h"

#include "runtime/db/Database.h"
#include "runtime/settings/Settings.h"
#include "runtime/ui/MessageBox.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// A function-local static shared by every selector; while it is empty SelectRecord falls back to
// exec().
std::function<int(QDialog&)>& ModalRunner() {
    static std::function<int(QDialog&)> runner;
    return runner;
}

constexpr int KeyRole = Qt::UserRole + 1;
const QString kSettingsApp = QStringLiteral("Orv");

// The settings key for one column's width, e.g. "Width Name" for a column named Name.
QString WidthKey(const QString& column) {
    return QStringLiteral("Width ") + column;
}

} // namespace

void RecordSelectorDialog::SetModalRunner(std::function<int(QDialog&)> runner) {
    ModalRunner() = std::move(runner);
}

void RecordSelectorDialog::SetOptions(bool allowSort, int keyColumn, int sortColumn) {
    allowSort_ = allowSort;
    keyColumn_ = keyColumn;
    sortColumn_ = sortColumn;
}

QVariant RecordSelectorDialog::SelectRecord(const QString& title, rt::db::Recordset& records,
                                            const QString& keyField, const QVariant& initialKey,
                                            const QString& settingsName,
                                            const std::vector<QVariant>& columns) {
    // The columns shown: those asked for, else every column of the record set; the key column only
    // when the options keep it.
    QStringList names;
    // Empty or null entries are skipped, so a list holding only blanks falls back to every field.
    for (const QVariant& c : columns)
        if (!c.toString().isEmpty())
            names << c.toString();
    if (names.isEmpty())
        for (int i = 0; i < records.FieldCount(); ++i)
            names << records.FieldAt(i).Name();
    // Hiding the key column matches names case-insensitively; the key is still read by keyField
    // for every row.
    if (keyColumn_ == 2)
        names.removeIf(
            [&keyField](const QString& n) { return n.compare(keyField, Qt::CaseInsensitive) == 0; });

    // The window lives on the stack, and the model, list, buttons and layout are its children, so
    // all of them go when SelectRecord returns.
    QDialog window(QApplication::activeWindow());
    window.setObjectName(QStringLiteral("RecordSelectorDialog"));
    window.setWindowTitle(title);
    auto* model = new QStandardItemModel(0, static_cast<int>(names.size()), &window);
    model->setHorizontalHeaderLabels(names);
    auto* list = new QTreeView(&window);
    list->setObjectName(QStringLiteral("lstRecords"));
    list->setModel(model);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSortingEnabled(allowSort_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &window);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("cmdOK"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("cmdCancel"));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(list);
    layout->addWidget(buttons);
    window.resize(460, 300);

    // Rewinds unless the set is empty (at EOF and BOF together); an empty set leaves the list with
    // no rows.
    if (!records.AtEOF() || !records.AtBOF())
        records.MoveFirst();
    int initialRow = -1;
    while (!records.AtEOF()) {
        QList<QStandardItem*> row;
        for (const QString& name : names) {
            const QVariant value = records.Fields(name).Value();
            // A null shows as empty text, while the raw value stays on the cell.
            auto* cell = new QStandardItem(value.isNull() ? QString() : rt::db::Field::TextOf(value));
            cell->setData(value, Qt::UserRole);
            row << cell;
        }
        const QVariant key = records.Fields(keyField).Value();
        // When no column is shown, the row still needs one item to carry the key.
        if (row.isEmpty())
            row << new QStandardItem;
        row.first()->setData(key, KeyRole);
        // Only a key above 0 preselects. initialRow is the row count before appending, e.g. the
        // third row read gets 2.
        if (initialKey.toDouble() > 0 && key == initialKey)
            initialRow = model->rowCount();
        model->appendRow(row);
        records.MoveNext();
    }
    // sortColumn_ counts among the columns shown; a value out of range skips the initial sort.
    if (allowSort_ && sortColumn_ >= 0 && sortColumn_ < names.size())
        list->sortByColumn(sortColumn_, Qt::AscendingOrder);
    if (initialRow >= 0)
        list->setCurrentIndex(model->index(initialRow, 0));

    // A saved width above 0 wins. Otherwise, with keyColumn_ 1, the key column is set to 40
    // pixels.
    for (int c = 0; c < names.size(); ++c) {
        const int width = rt::settings::GetSetting(kSettingsApp, settingsName, WidthKey(names[c])).toInt();
        if (width > 0)
            list->setColumnWidth(c, width);
        else if (keyColumn_ == 1 && names[c].compare(keyField, Qt::CaseInsensitive) == 0)
            list->setColumnWidth(c, 40);
    }

    // OK stays disabled until some row is selected; a double-click accepts directly.
    const auto ok = buttons->button(QDialogButtonBox::Ok);
    ok->setEnabled(false);
    QObject::connect(list->selectionModel(), &QItemSelectionModel::selectionChanged, &window,
                     [list, ok] { ok->setEnabled(!list->selectionModel()->selectedRows().isEmpty()); });
    QObject::connect(buttons, &QDialogButtonBox::accepted, &window, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
    QObject::connect(list, &QAbstractItemView::doubleClicked, &window, &QDialog::accept);

    // A test runner stands in for exec() and returns the result the user would have given.
    const int result = ModalRunner() ? ModalRunner()(window) : window.exec();

    // One box for the lot: the first width refused stops the rest, which would be refused the same way.
    QString why;
    // Widths are saved whatever the result, so a cancelled pick still keeps resized columns.
    for (int c = 0; c < names.size(); ++c)
        if (!rt::settings::SaveSetting(kSettingsApp, settingsName, WidthKey(names[c]),
                                       QString::number(list->columnWidth(c)), &why)) {
            rt::ui::MsgBox(why + QStringLiteral("\n\nThe widths of the list's columns are not kept."),
                           rt::ui::Buttons::OKOnly, rt::ui::Icon::Exclamation, title);
            break;
        }

    const QModelIndexList picked = list->selectionModel()->selectedRows();
    // Cancel, or Accepted with nothing selected, both give 0.
    if (result != QDialog::Accepted || picked.isEmpty())
        return 0;
    // The key sits on column 0's item, so it travels with its row through sorting.
    return picked.first().siblingAtColumn(0).data(KeyRole);
}

#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

class QDialog;
namespace rt::db {
class Recordset;
}

// Lets the user pick one row of an open record set from a list. Each use makes a selector, calls
// SelectRecord (after SetOptions when wanted) and drops it; the caller opens and closes the record set.
class RecordSelectorDialog {
public:
    // allowSort: a click on a column header sorts by it. keyColumn: 0 shows the key column, 1 shows it
    // narrow, 2 hides it. sortColumn: the column (counted from 0 among those shown) sorted by at the
    // start when sorting is allowed.
    void SetOptions(bool allowSort, int keyColumn, int sortColumn);

    // Shows the record set's rows (the columns named in columns, every column when it is empty) under
    // title and returns the keyField value of the row the user picked, or 0 when none was picked.
    // initialKey, when above 0, is the key of the row selected at the start. The list's column widths
    // are kept in the per-user settings under settingsName.
    QVariant SelectRecord(const QString& title, rt::db::Recordset& records, const QString& keyField,
                          const QVariant& initialKey, const QString& settingsName,
                          const std::vector<QVariant>& columns);

    // How the selector's window is shown modally; tests replace it to act as the user. It returns the
    // window's result (QDialog::Accepted when a row was chosen). Empty restores exec().
    static void SetModalRunner(std::function<int(QDialog&)> runner);

private:
    bool allowSort_ = false;
    int keyColumn_ = 0;
    int sortColumn_ = 0;
};

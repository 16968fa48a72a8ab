#pragma once

#include <QDialog>
#include <QStringList>
#include <QTest>
#include <QTreeView>

#include <functional>

namespace test_support {

// A record selector's modal run as its user: notes the window's title, then double-clicks the given row
// of the list, or cancels when row is -1.
inline std::function<int(QDialog&)> PickSelectorRow(int row, QStringList& titles) {
    return [row, &titles](QDialog& window) {
        window.show();
        titles << window.windowTitle();
        if (row < 0)
            return int(QDialog::Rejected);
        auto* list = window.findChild<QTreeView*>(QStringLiteral("lstRecords"));
        const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        return window.result();
    };
}

} // namespace test_support

#pragma once

#include "model/PlanLists.h"

#include <QIcon>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstdint>

class QListView;
class QStackedLayout;
class QTreeView;
class PlanListModel;

namespace rt {
class RuntimeError;
}
namespace rt::db {
class Database;
}

// The list of saved plans shared by the open, delete and older open dialogs (each names its copy
// "lvwOpen"): five columns in report view, or the items alone as large icons. A plan item's key is "!"
// followed by the plan ID; an item without a key is not a plan.
//
// Sorting follows the list's Sorted, SortKey (0-based column) and SortOrder (0 ascending, 1 descending):
// while Sorted is off items stay where they were inserted; while it is on the list is kept in order of the
// sort column, names without regard to case and dates by date.
class PlanListView : public QWidget {
    Q_OBJECT
public:
    enum class View { Report, LargeIcon };
    enum Column { colReference = 0, colEmployer, colEmployee, colModified, colCreated, columnCount };

    explicit PlanListView(QWidget* parent = nullptr);

    void Clear();
    View CurrentView() const { return view_; }
    void SetView(View view);

    // An item inserted at the top (position 0), or in sorted place while sorting is on. subItems are the
    // texts of columns 2 on; sortValues what they sort by (dates as ISO text), the texts when not given.
    int InsertItem(const QString& key, const QString& text, const QIcon& icon,
                   const QStringList& subItems = {}, const QStringList& sortValues = {});
    void AppendItem(const QString& key, const QString& text, const QIcon& icon);

    int Count() const;
    QString Key(int row) const;
    QString Text(int row) const;
    QString SubItem(int row, int n) const;
    QIcon Icon(int row) const;
    int SelectedRow() const; // -1 when none
    void SelectRow(int row);

    bool Sorted() const { return sorted_; }
    int SortKey() const { return sortKey_; }
    int SortOrder() const { return sortOrder_; }
    void SetSorted(bool on);
    void SetSortKey(int column);
    void SetSortOrder(int order);

    // A click on column i (counted from 1): the same column flips the order, another starts ascending;
    // sorting is switched on.
    void SortByColumnClick(int i);

    // Replaces the content with one item per stored plan, each with the given icon, the last plan of the
    // order at the top while sorting is off. A failure ends the fill with one box, keeping the items
    // inserted so far.
    void FillPlanList(PlanLists::Order order, const QIcon& icon);

    // The plan ID a plan item's key names; raises 13 for a key that does not end in a number.
    static int32_t PlanIdOfKey(const QString& key);
    // The box of a failed fill.
    static void ShowFillError(const rt::RuntimeError& e);

    QTreeView* ReportView() const { return report_; }
    QListView* IconView() const { return icons_; }

signals:
    void ColumnClick(int i); // counted from 1
    void DblClick();         // on an item, or Enter or Space on the selected item

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool SortApplies() const;
    void ApplySort();

    PlanListModel* model_;
    QTreeView* report_;
    QListView* icons_;
    QStackedLayout* stack_;
    View view_ = View::Report;
    bool sorted_ = false;
    int sortKey_ = 0;
    int sortOrder_ = 0;
};

// The pictures of the plan dialogs' image lists.
QIcon PlanListImage(const QString& key); // "OrvIcon", "ICON2014", "ICON2010", or "" for a blank image
// The banner across the top of the open dialogs.
QPixmap PlanDialogBanner(const QSize& size);

#pragma once

#include <QDialog>

class PlanListView;
class QLabel;
class QTabBar;

// The dialog that starts a new plan or opens a saved one: a tab strip chooses what the one list shows
// ("New Plan", the saved plans by creation, the saved plans by last save); a double-click chooses.
// It deletes itself when closed.
class frmOpenFiles : public QDialog {
    Q_OBJECT
public:
    explicit frmOpenFiles(QWidget* parent = nullptr);

    // Acts on the list's selected item: opens that plan, or starts a new one.
    void SelectionMade();
    // Selects tab index (1 "New", 2 "Existing", 3 "Recent"); the list follows.
    void SelectTab(int index);
    // Lists the selected tab's plans again from the plan database.
    void RefreshList() { ShowSelectedTab(); }

private:
    void ShowSelectedTab();
    void ShowNewPlanTab();
    void ShowExistingPlans();
    void ShowRecentPlans();
    void lvwOpen_ColumnClick(int column);

    QLabel* Picture1;
    QTabBar* tabs_;
    PlanListView* lvwOpen;
    QString listedFrom_; // the plan database the saved plans were listed from
};

#pragma once

#include <QDialog>

class PlanListView;
class QPushButton;

// Lists every saved plan and deletes the chosen one after a confirmation, unless it is the plan that is
// open. Stays open, its list refreshed, until closed. It deletes itself when closed.
class frmDeleteplan : public QDialog {
    Q_OBJECT
public:
    explicit frmDeleteplan(QWidget* parent = nullptr);

    void SelectionMade();

private:
    void RefreshPlanList();
    void LoadPlanList();

    PlanListView* lvwOpen;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
};

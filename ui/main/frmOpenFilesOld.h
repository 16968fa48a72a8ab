#pragma once

#include <QDialog>

class PlanListView;
class QLabel;
class QPushButton;
class QTabBar;

// The older open-plan dialog: the same three tabs over the plan list, with OK and Cancel. Its "New" tab
// lists nothing, so its choice opens saved plans only. No command opens it. It deletes itself when closed.
class frmOpenFilesOld : public QDialog {
    Q_OBJECT
public:
    explicit frmOpenFilesOld(QWidget* parent = nullptr);

    void SelectionMade();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void ShowSelectedTab();
    void ShowNewPlanTab();
    void ShowExistingPlans();
    void ShowRecentPlans();

    QLabel* Picture1;
    QTabBar* tabs_;
    PlanListView* lvwOpen;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
};

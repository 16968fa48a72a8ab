#pragma once

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The small modal window that asks "Add New Plan ?": OK first lets the plan in hand make way (see
// ui::MakeWayForNewPlan), then stores the new plan's header row and opens the plan entry window on it at
// its User tab; Cancel does nothing. It also carries two frames of employer
// and employee fields that are never shown and never read back.
//
// Making the window loads it (the employer-name list is read then; a failure of that query is raised to
// the opener). Use: Start, then show it modally.
class frmCustomerDetails : public QDialog {
    Q_OBJECT
public:
    explicit frmCustomerDetails(QWidget* parent = nullptr);

    void Start(int Entry); // a ui::PlanDetailsMode
    void FillDetails();
    void WriteDetailsToObject();
    void CanEnableOK();

private:
    void LoadEmployerNames();
    void cmdOK_Click();
    void txtDepreciation_Change();
    // Nothing calls these two.
    void PickAssumptionSet();
    void ShowPlanID();

    QLabel* Label12;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    QGroupBox* fraEmployer;
    QComboBox* cmbEmployersName;
    QLineEdit* txtEmployersRef;
    QRadioButton* optVATRegistered[2];
    QComboBox* cmbCorpTax;
    QLineEdit* txtDepreciation;
    QRadioButton* optDepreciationType[2];
    QGroupBox* fraEmployee;
    QLineEdit* txtEmployeesName;
    QComboBox* cmbTax;
    QRadioButton* optDisability[2];
    int mode_ = -1; // the ui::PlanDetailsMode Start was given
};

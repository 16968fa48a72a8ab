#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;

// "User Assumptions": the system-wide rates of the plan object (fuel prices, VAT, capital allowances,
// expensive-car limit, default depreciation) and their row of tblAssumptions. Every way out unloads it,
// so each opening shows the object's current values.
class frmSystemAssumptions : public QDialog {
    Q_OBJECT
public:
    // The one instance, loaded (and filled from the plan object) when needed.
    static frmSystemAssumptions& Load();
    static frmSystemAssumptions* Loaded();

    // Fills the boxes from the plan object's rates.
    void GetSystemData();

    QLineEdit* txtPriceOfPetrol = nullptr;
    QLineEdit* txtPriceOfDiesel = nullptr;
    QLineEdit* txtVAT = nullptr;
    QLineEdit* txtCapitalAllowances = nullptr;
    QLineEdit* txtExpensiveCarLimit = nullptr;
    QLineEdit* txtCorporationTax = nullptr;
    QLineEdit* txtDepreciation = nullptr;
    QRadioButton* optDepType[2] = {};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void cmdOK_Click();
    void cmdCancel_Click();
    void txtPriceOfDiesel_Change();
    void txtPriceOfPetrol_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmSystemAssumptions();
    ~frmSystemAssumptions() override;
    // Stores the boxes into the plan object and its row, then reruns the residual value. False when a
    // box was refused or the row could not be written (both already reported); nothing is stored then.
    bool SaveSystemData();
};

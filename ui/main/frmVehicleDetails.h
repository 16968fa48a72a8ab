#pragma once

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;

// "Vehicle Details": a car's registration date, age, engine size, fuel, consumption and accessory values.
// OK and Cancel both close it without writing anything. No command opens it.
class frmVehicleDetails : public QDialog {
    Q_OBJECT
public:
    explicit frmVehicleDetails(QWidget* parent = nullptr);

    // Fills every field from the open plan's car. A fuel other than "Petrol" or "Diesel" leaves the fuel
    // list without a choice.
    void FillDetails();
    // Writes every field back into the car. A box that is not a number raises 13 (6 when it is out of
    // range) before anything is written.
    void WriteDetailsToObject();

private:
    void dtpRegDate_Change();

    QDateEdit* dtpRegDate;
    QLineEdit* txtAge;
    QLineEdit* txtCubicCapacity;
    QComboBox* cmbFuel;
    QLineEdit* txtMPG;
    QLineEdit* txtAccBefore;
    QLineEdit* txtAccAfter;
    QPushButton* cmdCancel;
    QPushButton* cmdOK;
};

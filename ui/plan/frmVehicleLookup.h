#pragma once

// The car selector: make, model and type from the vehicle data database (vca_data.mdb, read only,
// no key), copied into the plan entry window's Main tab and the plan's car within fixed limits.
// One instance: Cancel unloads it; Apply without faults only hides it. Each opening starts from the
// plan's own car.

#include <QDialog>

#include <cstdint>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class frmVehicleLookup : public QDialog {
    Q_OBJECT

public:
    static frmVehicleLookup& Instance();
    static frmVehicleLookup* Existing(); // null while not loaded

    // The vehicle data database's path (VehicleData::Path()).
    QString VCAdata;
    // Sets VCAdata, fills the make list and picks the plan's car; the caller then shows the selector
    // modally. When the vehicle data is missing, damaged, unreadable or holds no makes, a box says which
    // and where, the selector unloads and the answer is false: nothing is to be shown.
    bool StartMan();

    // A make by its key, the make list's item data.
    void LoadModels(int32_t makeId);
    void LoadVehicleTypes(int32_t modelOrder, int32_t makeId);
    void LoadVehicleDetails(int32_t vehicleId);

    QFrame* Frame1 = nullptr;
    QLabel *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
           *Label23 = nullptr, *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr;
    QComboBox *cmbVehicleMake = nullptr, *cmbModel = nullptr, *cmbVehicle = nullptr,
              *cmbTransmission = nullptr, *cmbFuelType = nullptr;
    QLineEdit *txtEngineSize = nullptr, *txtMPG = nullptr, *txtCO2 = nullptr, *txtTransmission = nullptr,
              *txtFuelType = nullptr;
    QPushButton *cmdOK = nullptr, *cmdCancel = nullptr;

protected:
    // The close box and Escape cancel, as the Cancel button does.
    void reject() override;

private:
    frmVehicleLookup();
    void Build();
    void Connect();
    void cmdOK_Click();
    void cmdCancel_Click();
    // Empties the engine size, CO2 and MPG boxes and the hidden transmission text.
    void ClearFigures();
    void ShowPlansCar();
    bool restoring_ = false; // picking the plan's car, not the user
};

// Finance tab.

#include "ui/plan/frmVehicle.h"

void frmVehicle::ConnectFinanceTab() {}

void frmVehicle::suppressContractHire(int16_t) {}

void frmVehicle::suppressPersonalHire(int16_t) {}

void frmVehicle::suppressCHoptions(int16_t, int16_t, QLineEdit*, QRadioButton*) {}

void frmVehicle::saveFinancedata() {}

void frmVehicle::LoadFinanceData() {}

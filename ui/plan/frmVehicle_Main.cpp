// Main tab: car details, mileage, running costs and road tax.

#include "ui/plan/frmVehicle.h"

void frmVehicle::ConnectMainTab() {}

void frmVehicle::dtpRegDate_Change() {}

void frmVehicle::CalculateRoadTax() {}

void frmVehicle::ResetLabelUnderline(int) {}

void frmVehicle::TotalMilesEnter() {}

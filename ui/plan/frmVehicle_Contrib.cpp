// Contributions and Fuel tab.

#include "ui/plan/PlanAccess.h"
#include "ui/plan/frmVehicle.h"

#include <QCheckBox>

void frmVehicle::ConnectContribTab() {}

void frmVehicle::AdvisoryCheck() {}

void frmVehicle::LoadFPCSCheck() {
    chkStatutoryRateApplied->setChecked(ui::plan::Terms().StatutoryRateApplied());
}

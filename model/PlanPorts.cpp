#include "model/PlanWindowPort.h"
#include "model/ReportRunPort.h"
#include "model/SavePlanNameDialogPort.h"

namespace {
PlanWindowPort* planWindow = nullptr;
SavePlanNameDialogPort* savePlanNameDialog = nullptr;
ReportRunPort* reportRun = nullptr;
} // namespace

PlanWindowPort* PlanWindow() {
    return planWindow;
}
void SetPlanWindowPort(PlanWindowPort* port) {
    planWindow = port;
}

SavePlanNameDialogPort* SavePlanNameDialog() {
    return savePlanNameDialog;
}
void SetSavePlanNameDialogPort(SavePlanNameDialogPort* port) {
    savePlanNameDialog = port;
}

ReportRunPort* ReportRun() {
    return reportRun;
}
void SetReportRunPort(ReportRunPort* port) {
    reportRun = port;
}

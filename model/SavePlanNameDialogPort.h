#pragma once

#include <QString>

// The modal plan-name dialog, as replication uses it. Its own Save writes the plan.
class SavePlanNameDialogPort {
public:
    virtual ~SavePlanNameDialogPort() = default;
    virtual void SetCaption(const QString& caption) = 0;
    virtual void ShowModal() = 0;
};

SavePlanNameDialogPort* SavePlanNameDialog();
void SetSavePlanNameDialogPort(SavePlanNameDialogPort* port); // not owned; null removes it

#pragma once

#include <QString>

// The modal plan-name dialog, as saving and replication use it. Its own Save writes the plan.
class SavePlanNameDialogPort {
public:
    virtual ~SavePlanNameDialogPort() = default;
    virtual void SetCaption(const QString& caption) = 0;
    virtual bool ShowModal() = 0; // true when the plan was saved
    // Drops what the dialog holds between showings; a dialog that keeps nothing need not override.
    virtual void Unload() {}
};

SavePlanNameDialogPort* SavePlanNameDialog();
void SetSavePlanNameDialogPort(SavePlanNameDialogPort* port); // not owned; null removes it

#pragma once

class QMdiArea;

namespace ui {

// What the plan entry window touches of the main window: the enabled states of the plan commands and
// the area its child windows live in. The main window installs itself; with none installed the states
// go nowhere and the plan window stands alone.
class PlanMainWindowPort {
public:
    virtual ~PlanMainWindowPort() = default;
    // mnuSave, mnuReplicate and the toolbar buttons keyed "Save" and "Replicate", all four at once.
    virtual void SetSaveReplicateEnabled(bool enabled) = 0;
    virtual void SetDeleteEnabled(bool enabled) = 0; // mnuDlelete
    virtual void SetCloseEnabled(bool enabled) = 0;  // mnuClose
    virtual QMdiArea* PlanArea() = 0;                // null: the window is shown on its own
};

PlanMainWindowPort* PlanMainWindow();
void SetPlanMainWindowPort(PlanMainWindowPort* port); // not owned; null removes it

} // namespace ui

#pragma once

namespace ui {

// What the plan entry window asks of the prices-including-accessories dialog. The dialog installs
// itself for the program's life; with none installed the calls do nothing.
class AccessoriesDialogPort {
public:
    virtual ~AccessoriesDialogPort() = default;
    // UpdateAllSubs with the number in the dialog's txtlessVat; loads the dialog unshown when needed.
    virtual void UpdateAllSubs() = 0;
    // Loads the dialog unshown, fills it from the plan, recomputes the pre-existing car's values,
    // writes them back into the plan and closes it again.
    virtual void RefreshPlanValues() = 0;
    // Closes the dialog when it is loaded, so its next use fills it from the plan afresh.
    virtual void Unload() = 0;
};

AccessoriesDialogPort* AccessoriesDialog();
void SetAccessoriesDialogPort(AccessoriesDialogPort* port); // not owned; null removes it

} // namespace ui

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
    // The Main tab's price button, labels and boxes: fills the dialog from the plan, recomputes its totals
    // and shows it modally.
    virtual void ShowForEditing() {}
    // The period of review: shows the dialog modally as it stands, so the purchase date can be corrected.
    virtual void ShowModal() {}
    // A change of the VAT registration or the capital contribution: the plan's VAT reclaimed on later
    // accessories and the Main tab's adjusted prices, from the plan's own values.
    virtual void CheckAccTotal() {}
};

AccessoriesDialogPort* AccessoriesDialog();
void SetAccessoriesDialogPort(AccessoriesDialogPort* port); // not owned; null removes it

} // namespace ui

#pragma once

#include "core/TextBoxPort.h"
#include "runtime/error/RuntimeError.h"

namespace ui {

// What the windows ask of the prices-including-accessories dialog: the plan entry window while a plan is
// edited, the main window before a report. The dialog installs one for the program's life.
class AccessoriesDialogPort {
public:
    virtual ~AccessoriesDialogPort() = default;

    // --- the plan entry window
    // UpdateAllSubs with the number in the dialog's txtlessVat; loads the dialog unshown when needed.
    virtual void UpdateAllSubs() {}
    // Loads the dialog unshown, fills it from the plan, recomputes the pre-existing car's values,
    // writes them back into the plan and closes it again.
    virtual void RefreshPlanValues() {}
    // Closes the dialog when it is loaded, so its next use fills it from the plan afresh.
    virtual void Unload() {}
    // The Main tab's price button, labels and boxes: fills the dialog from the plan, recomputes its totals
    // and shows it modally.
    virtual void ShowForEditing() {}
    // The period of review: shows the dialog modally as it stands, so the purchase date can be corrected.
    virtual void ShowModal() {}
    // A change of the VAT registration or the capital contribution: the plan's VAT reclaimed on later
    // accessories and the Main tab's adjusted prices, from the plan's own values.
    virtual void CheckAccTotal() {}

    // --- the main window before a report (the dialog is loaded unshown when needed)
    // The box holding the VAT reclaimed on the accessories; raises "object not set" without a dialog.
    virtual core::TextBoxPort& txtlessVat() { rt::Raise(rt::errObjectNotSet); }
    // Recomputes the pre-existing car's value boxes with the VAT reclaimed.
    virtual void UpdateAllSubs(double lessVat) { (void)lessVat; }
};

} // namespace ui

#pragma once

namespace ui {

// The new plan confirmation's entry modes.
enum PlanDetailsMode { pdmAdd = 0, pdmEdit = 1 };

// The new plan confirmation as its openers use it: prepare it for a mode, then show it modally.
class NewPlanConfirmationPort {
public:
    virtual ~NewPlanConfirmationPort() = default;
    virtual void Start(int entry) = 0;
    virtual void ShowModal() = 0;
};

// The installed port, or the real window when none is installed.
NewPlanConfirmationPort& NewPlanConfirmation();
void SetNewPlanConfirmationPort(NewPlanConfirmationPort* port); // not owned; null restores the real one

} // namespace ui

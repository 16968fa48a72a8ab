#pragma once

#include <functional>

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

// What the confirmation's Add does first when a plan in hand has to make way for the new one: closes it (its
// save question first) and starts a fresh plan object. False keeps the plan in hand and adds nothing. With
// none set there is nothing to make way for.
void SetMakeWayForNewPlan(std::function<bool()> makeWay);
bool MakeWayForNewPlan();

} // namespace ui

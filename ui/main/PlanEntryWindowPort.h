#pragma once

namespace ui {

// How the plan entry window is started.
enum PlanWindowMode { pwmNewPlan = 0, pwmOpenPlan = 1 };
// The plan entry window's tabs.
enum PlanWindowTab { pwtUser = 0, pwtEmployer = 1, pwtMain = 2, pwtContributions = 3, pwtFinance = 4 };

// What the plan dialogs ask of the plan entry window. The window installs itself; with none installed
// the calls do nothing.
class PlanEntryWindowPort {
public:
    virtual ~PlanEntryWindowPort() = default;
    // Fills the window from the plan loaded in gPlanner, shows it and selects its "&Main" tab. False when
    // it failed (told already); an opened plan's window is then not left holding the plan.
    virtual bool Start(int mode) = 0;
    // Loads the open plan into the window; reports its own failures.
    virtual void GetMainData() = 0;
    virtual void ShowTab(int tab) = 0; // SSTab1.Tab
    virtual void Show() = 0;           // modeless, inside the main window
};

PlanEntryWindowPort* PlanEntryWindow();
void SetPlanEntryWindowPort(PlanEntryWindowPort* port); // not owned; null removes it

} // namespace ui

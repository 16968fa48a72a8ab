#pragma once

namespace modMain {

// Makes a new plan object in gPlanner (running the dated database fixes) and sets gNextPlanWindowNumber
// to 2: the start-up's plan object, made by the splash. Where the plan database is refused at any step of
// the making, with any error (its box has said why), the location dialog follows and the object is made
// again, open included, on the file chosen; cancelled, the program ends.
void CreatePlanObject();

// What became of the open plan's unsaved edits when something wanted to close it.
enum class PlanCloseAnswer {
    NothingToSave, // no plan, a plan never saved (no ID), or no unsaved edits: no question
    Saved,         // Yes, and the name dialog saved it
    Discarded,     // No: the edits may go
    Kept,          // Cancel, or Yes without a save: the plan and its edits stay
};

// The one closing rule's question, for every way of letting the open plan go: a saved plan with unsaved
// edits gets "Save Changes to Company Car Plan?". Yes saves through the name dialog, and only a save that
// happened lets the plan go. Saved and Discarded leave gPlanSaved true.
PlanCloseAnswer AskToSaveOpenPlan();

// True unless the answer keeps the plan.
inline bool MayClosePlan(PlanCloseAnswer answer) {
    return answer != PlanCloseAnswer::Kept;
}

} // namespace modMain

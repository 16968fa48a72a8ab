#pragma once

namespace modMain {

// Makes a new plan object in gPlanner (running the dated database fixes) and sets gNextPlanWindowNumber
// to 2.
void CreatePlanObject();

} // namespace modMain

#pragma once

#include <cstdint>

namespace modMain {

// Loads the saved plan lngID into gPlanner. False when it was not loaded: the failure has been reported,
// or the plan has no row (which the loader says itself).
bool LoadPlan(int32_t lngID);

} // namespace modMain

#pragma once

#include "model/clsTVN.h"

#include <cstdint>

namespace modMain {

// Loads the saved plan lngID into gPlanner. Failed: the failure has been reported; NoSuchPlan: the plan
// has no row, which the caller tells.
clsTVN::PlanLoad LoadPlan(int32_t lngID);

} // namespace modMain

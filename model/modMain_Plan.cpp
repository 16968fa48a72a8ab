#include "model/modMain_Plan.h"

#include "core/Globals.h"
#include "model/clsTVN.h"

namespace modMain {

void CreatePlanObject() {
    // The old object closes its connection before the new one opens and fixes the database.
    gPlanner.reset();
    gPlanner = std::make_unique<clsTVN>();
    gNextPlanWindowNumber = 2;
}

} // namespace modMain

#include "ui/main/LoadPlan.h"

#include "core/ErrorLocation.h"
#include "core/modMain.h"
#include "runtime/error/RuntimeError.h"

namespace modMain {

clsTVN::PlanLoad LoadPlan(int32_t lngID) {
    try {
        if (!gPlanner)
            rt::Raise(rt::errObjectNotSet);
        return gPlanner->LoadSavedPlan(lngID);
    } catch (const rt::RuntimeError& e) {
        ReportError(e, ErrorLocation::LoadPlan);
        return clsTVN::PlanLoad::Failed;
    }
}

} // namespace modMain

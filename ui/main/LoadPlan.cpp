#include "ui/main/LoadPlan.h"

#include "core/ErrorLocation.h"
#include "core/modMain.h"
#include "model/clsTVN.h"
#include "runtime/error/RuntimeError.h"

namespace modMain {

bool LoadPlan(int32_t lngID) {
    try {
        if (!gPlanner)
            rt::Raise(rt::errObjectNotSet);
        return gPlanner->LoadCustomer(lngID);
    } catch (const rt::RuntimeError& e) {
        ReportError(e, ErrorLocation::LoadPlan);
        return false;
    }
}

} // namespace modMain

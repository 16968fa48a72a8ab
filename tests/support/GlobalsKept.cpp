// Linked into every test program of the program's layers: the program-wide globals are put back as they
// were after each test.
#include "core/Globals.h"
#include "tests/support/KeptState.h"

#include <tuple>

namespace {

auto Globals() {
    return std::tie(gDatabasePath, gMaxTaxYearID, gPlanSaved, gPlanNotNew, gStartupComplete,
                    gNextPlanWindowNumber, gDateWarningShown, gNewPlanLoading);
}

const bool kept = [] {
    static std::tuple<QString, int16_t, bool, bool, bool, int32_t, bool, bool> saved;
    test_support::AddStateKeeper({[] { saved = Globals(); }, [] { Globals() = saved; }});
    return true;
}();

} // namespace

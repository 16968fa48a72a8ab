// Linked into every test program that has the plan object: a plan a test made and left goes.
#include "model/clsTVN.h"
#include "tests/support/KeptState.h"

namespace {

const bool kept = [] {
    static bool hadPlanner = false;
    test_support::AddStateKeeper({[] { hadPlanner = gPlanner != nullptr; },
                                  [] {
                                      if (!hadPlanner)
                                          gPlanner.reset();
                                  }});
    return true;
}();

} // namespace

// Every test program of the program's layers puts the program-wide globals back after each test, so each
// test finds them as the program starts.
#include "core/Globals.h"
#include "tests/support/KeptState.h"

#include <gtest/gtest.h>

namespace {

TEST(KeptState, ProgramGlobalsComeBackAsTheProgramStarts) {
    test_support::SaveKeptState();
    gDatabasePath = QStringLiteral("/elsewhere/tvn.mdb");
    gMaxTaxYearID = 20;
    gNextPlanWindowNumber = 7;
    gPlanSaved = gPlanNotNew = gStartupComplete = gDateWarningShown = gNewPlanLoading = true;
    test_support::RestoreKeptState();

    EXPECT_EQ(gDatabasePath, QString());
    EXPECT_EQ(gMaxTaxYearID, 0);
    EXPECT_EQ(gNextPlanWindowNumber, 0);
    EXPECT_FALSE(gPlanSaved || gPlanNotNew || gStartupComplete || gDateWarningShown || gNewPlanLoading);
}

} // namespace

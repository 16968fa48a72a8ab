#pragma once

#include <QString>

#include <cstdint>

// Program-wide state shared by the start-up, the plan windows and the database code.
extern QString gDatabasePath; // full path of the plan database
extern int16_t gMaxTaxYearID; // highest number in the tax-year table
extern bool gPlanSaved;       // cleared by every edit in the plan windows
extern bool gPlanNotNew;
extern bool gStartupComplete;         // set as the last step of start-up
extern int32_t gNextPlanWindowNumber; // set to 2 with every new plan object of the splash window
extern bool gDateWarningShown;        // a plan window date warning was shown; none again until cleared
extern bool gNewPlanLoading;          // true while a just-created plan is loaded into the plan window

#pragma once

#include <QString>

#include <cstdint>

// Program-wide state shared by the start-up, the plan windows and the database code.
extern QString gDatabasePath; // full path of the plan database
extern int16_t gMaxTaxYearID; // highest number in the tax-year table
extern bool gPlanSaved;       // cleared by every edit in the plan windows
extern bool gPlanNotNew;

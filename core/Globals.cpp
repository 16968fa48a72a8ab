#include "core/Globals.h"

QString gDatabasePath;
int16_t gMaxTaxYearID = 0;
bool gPlanSaved = false;
bool gPlanNotNew = false;
bool gStartupComplete = false;
bool gDateWarningShown = false;
int32_t gNextPlanWindowNumber = 0;
bool gNewPlanLoading = false;

#include "core/Globals.h"

QString gDatabasePath;
int16_t gMaxTaxYearID = 0;
bool gPlanSaved = false;
bool gPlanNotNew = false;

#include "report/ReportEngine.h"

void ReportEngine::CreateDataSheet() {}

#include "report/ReportEngine.h"

void ReportEngine::CreateSummarySheet() {}

#include "report/ReportEngine.h"

void ReportEngine::CreateOptimisation() {}

#include "report/ReportEngine.h"

void ReportEngine::CreateFrontSheet() {}

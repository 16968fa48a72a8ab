#include "report/ReportEngine.h"

void ReportEngine::CreateWorkingsReport() {}

#include "report/ReportEngine.h"

void ReportEngine::CreatEmployeeReport(bool /*withComments*/) {}

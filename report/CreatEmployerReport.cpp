#include "report/ReportEngine.h"

void ReportEngine::CreatEmployerReport(bool /*withComments*/) {}

#include "calc/clsCalculations.h"

#include "calc/clsReport.h"

clsCalculations::clsCalculations(clsTVN& plan) : EngineCore(plan) {
    setReport(std::make_unique<clsReport>(*this));
}

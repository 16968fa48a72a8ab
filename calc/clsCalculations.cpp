#include "calc/clsCalculations.h"

#include "calc/clsReport.h"
#include "model/clsTVN.h"

clsCalculations::clsCalculations(clsTVN& plan) : EngineCore(plan) {
    setReport(std::make_unique<clsReport>(*this));
}

void InstallCalculationEngine() {
    SetPlanEngineFactory(
        [](clsTVN& plan) -> std::unique_ptr<PlanEngine> { return std::make_unique<clsCalculations>(plan); });
}

clsCalculations& clsTVN::Calculations() {
    // Every engine is made by the factory above.
    return static_cast<clsCalculations&>(Engine());
}

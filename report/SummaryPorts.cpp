/*
 * Supplies the summary figures from the plan's calculation engine unless another port is
 * installed, and holds the optional option-buttons port. Every PlanFigures call fetches the engine
 * again through gPlanner, so nothing is cached between calls. While no planner exists, each call
 * raises errObjectNotSet. ClearEmployeeNI writes zero to the CO figure first, then to the CC
 * figure.
 */
#include "report/SummaryPorts.h"

#include "calc/clsCalculations.h"
#include "model/clsCusAssumptions.h"
#include "model/clsTVN.h"
#include "model/clsVehicle.h"
#include "runtime/error/RuntimeError.h"

namespace {

class PlanFigures : public SummaryFiguresPort {
public:
    void ClearEmployeeNI() override {
        Engine().setCOEmployeeNI(0);
        Engine().setCCEmployeeNI(0);
    }
    double PeriodDaysOn365Basis() override { return Engine().Vehicle().PeriodDaysOn365Basis(); }
    double EmployeeTotalCC() override { return Engine().EmployeeTotalCC(); }
    double EmployeeTotalCO() override { return Engine().EmployeeTotalCO(); }
    double EmployerTotalCC() override { return Engine().EmployerTotalCC(); }
    double EmployerTotalCO() override { return Engine().EmployerTotalCO(); }
    double CashAlternative() override { return Engine().CusAssumptions().EmpGrossAnnual(); }
    void setCashAlternative(double annual) override { Engine().CusAssumptions().setEmpGrossAnnual(annual); }

private:
    static clsCalculations& Engine() {
        if (!gPlanner)
            rt::Raise(rt::errObjectNotSet);
        return gPlanner->Calculations();
    }
};

SummaryFiguresPort* figuresPort = nullptr;
OptionButtonsPort* optionButtons = nullptr;

} // namespace

SummaryFiguresPort& SummaryFigures() {
    // Built on first use and returned whenever no port is set. Setting null restores it.
    static PlanFigures plan;
    return figuresPort ? *figuresPort : plan;
}

void SetSummaryFiguresPort(SummaryFiguresPort* port) {
    figuresPort = port;
}

OptionButtonsPort* OptionButtons() {
    return optionButtons;
}

void SetOptionButtonsPort(OptionButtonsPort* port) {
    optionButtons = port;
}

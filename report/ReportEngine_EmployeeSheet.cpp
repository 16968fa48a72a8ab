// The "Employee" sheet: what the company car and the cash alternative cost the employee, year by year.
// The order of the writes is the order in which the engine computes the figures; several reads rely on
// what an earlier one of the same year stored (mileage costs, the PAYE reads' National Insurance and
// private-fuel amounts).

#include "calc/clsCalculations.h"
#include "calc/clsReport.h"
#include "model/clsCusAssumptions.h"
#include "model/clsVehicle.h"
#include "report/CostSheetFrame.h"
#include "report/ReportEngine.h"
#include "report/SheetText.h"
#include "runtime/num/Rounding.h"

using report::Block;
using report::CostSheetFrame;

namespace {

using report::calc;
using report::car;
using report::plan;
using report::rep;
using report::S;

const Block CC = Block::CompanyCar;
const Block OC = Block::OwnCar;

void WriteYear(CostSheetFrame& f, bool withComments) {
    for (const char16_t* name : {u"BusinessActualCost", u"PrivateFuelCost", u"BusinessMileageRate",
                                 u"BusinessActualReim", u"PrivateFuelReim"}) {
        f.Prefill(S(name), OC);
        f.Prefill(S(name), CC);
    }
    f.PoundSign(S(u"Poundsign"), OC);
    f.PoundSign(S(u"Poundsign"), CC);
    f.PoundSign(S(u"Poundsign3"), CC);
    f.PoundSign(S(u"Poundsign3"), OC);
    f.PoundSign(S(u"Poundsign4"), OC);
    f.PoundSign(S(u"Poundsign4"), CC);
    for (const char16_t* name : {u"Taxyear", u"Taxyear3", u"Taxyear4"}) {
        f.TaxYearLabel(S(name), OC);
        f.TaxYearLabel(S(name), CC);
    }
    for (const char16_t* name : {u"Numberofdays", u"Fuelnumdays"}) {
        f.Number(S(name), OC, [&] { return car().NumberDaysAvailable(); });
        f.Number(S(name), CC, [&] { return car().NumberDaysAvailable(); });
    }

    f.Money(S(u"Insurance1"), OC, [&] { return calc().EeCarInsurance(); });
    f.Money(S(u"Roadtax"), OC, [&] { return calc().EeRoadTax(); });
    f.Money(S(u"Maintenance"), OC, [&] { return calc().EeMaintenance(); });
    f.Money(S(u"Breakdown"), OC, [&] { return calc().EeAARAC(); });

    f.Do([&] { calc().FindMileageCost(); });
    f.Money(S(u"BusinessActualCost"), OC, [&] { return calc().REROCActualBusinessMileageCost(); });
    if (f.When([&] { return plan().EROCBusinessActualCost() == QLatin1String("True"); }))
        f.Deduction(S(u"BusinessActualReim"), OC,
                    [&] { return calc().REROCActualBusinessMileageCostReim(); });
    f.Deduction(S(u"BusinessMileageRate"), OC, [&] { return calc().REROCBusinessStatMileageRateReim(); });
    f.Money(S(u"BusinessActualCost"), CC, [&] { return calc().RERCCActualBusinessMileageCost(); });
    if (f.When([&] { return plan().ERCCBusinessActualCost() == QLatin1String("True"); }))
        f.Deduction(S(u"BusinessActualReim"), CC,
                    [&] { return calc().RERCCActualBusinessMileageCostReim(); });
    f.Deduction(S(u"BusinessMileageRate"), CC, [&] { return calc().RERCCBusinessMileageRateReim(); });

    f.Money(S(u"Carbenefit"), CC, [&] { return calc().CarBenefit(); });
    f.Money(S(u"FuelBenefit"), CC, [&] { return calc().FuelBenefit(); });
    f.Money(S(u"EmployeePAYE"), CC, [&] { return calc().CCEmployeePAYE(); });
    f.Money(S(u"EmployeeNI"), CC, [&] { return calc().CCEmployeeNI(); });
    f.Money(S(u"CapitalCosts"), CC, [&] { return calc().TCEmpContCapitalCosts(); });
    f.Money(S(u"Annualcosts"), CC, [&] { return calc().AdjustedEmpAnnualCosts(); });
    f.Deduction(S(u"GrossAnnual"), OC, [&] { return calc().TCGrossAnnual(); });
    f.Deduction(S(u"UnusedPaidAsSalary"), CC, [&] { return calc().TCUnusedSalary(); });
    f.NotApplicable(S(u"UnusedPaidAsSalary"), OC);
    f.Money(S(u"EmployeePAYE"), OC, [&] { return calc().COEmployeePAYE(); });
    f.Money(S(u"EmployeeNI"), OC, [&] { return calc().COEmployeeNI(); });

    if (withComments) {
        f.Comment(S(u"BusinessActualCost"), OC, [&] { return rep().CommCCEmployeeBusActualCosts(); });
        f.Comment(S(u"BusinessMileageRate"), OC, [&] { return rep().CommCOEmployeeBusMileCosts(); });
        f.Comment(S(u"BusinessActualCost"), CC, [&] { return rep().CommCCEmployeeBusActualCosts(); });
        f.Comment(S(u"BusinessMileageRate"), CC, [&] { return rep().CommCCEmployeeBusMileCosts(); });
        f.Comment(S(u"Carbenefit"), CC, [&] { return rep().CommCarBenefit(); });
        f.Comment(S(u"FuelBenefit"), CC, [&] { return rep().CommFuelBenefit(); });
        f.Comment(S(u"EmployeePAYE"), CC, [&] { return rep().CommCCEmployeePAYE(); });
        f.Comment(S(u"EmployeeNI"), CC, [&] { return rep().CommCCEmployeeNI(); });
        f.Comment(S(u"CapitalCosts"), CC, [&] { return rep().CommCCEmployeeCapCosts(); });
        f.Comment(S(u"EmployeePAYE"), OC, [&] { return rep().CommCOEmployeePAYE(); });
        f.Comment(S(u"EmployeeNI"), OC, [&] { return rep().CommCOEmployeeNI(); });
    }

    f.Deduction(S(u"FuelNI"), OC, [&] { return calc().FSummaryCONI(); });
    f.Deduction(S(u"FuelPAYE"), OC, [&] { return calc().FSummaryCOPAYE(); });
    f.NotApplicable(S(u"FuelX"), OC);
    f.Deduction(S(u"FuelX"), CC, [&] { return calc().FuelBenefit(); });
    f.NotApplicable(S(u"FuelNI"), CC);
    f.NotApplicable(S(u"FuelPAYE"), CC);

    double perGallon = 0;
    f.Do([&] { perGallon = car().PetrolEngine() ? rep().PerGallonPetrol() : rep().PerGallonDiesel(); });
    f.Label(S(u"FuelMilesLabel"), CC, S(u"Miles"));
    f.Number(S(u"FuelNumMiles"), CC, [&] {
        return rt::CheckedResult(rt::CheckedDivide(calc().FuelBenefit(), perGallon) *
                                 static_cast<double>(car().MPG()));
    });
    f.Label(S(u"FuelMilesLabel"), OC, S(u"Miles"));
    f.Number(S(u"FuelNumMiles"), OC, [&] {
        const double ni = calc().FSummaryCONI();
        return rt::CheckedResult(rt::CheckedDivide(calc().FSummaryCOPAYE() + ni, perGallon) *
                                 static_cast<double>(car().MPG()));
    });

    f.Money(S(u"PrivateFuelCost"), CC, [&] { return calc().PrivateMileageCost(); });
    if (f.When([&] { return plan().ERCCPrivateActualCost(); }))
        f.Deduction(S(u"PrivateFuelReim"), CC, [&] { return calc().PrivateMileageCost(); });
    f.Money(S(u"PrivateFuelCost"), OC, [&] { return calc().PrivateMileageCost(); });
    if (f.When([&] { return plan().EROCPrivateActualCost(); }))
        f.Deduction(S(u"PrivateFuelReim"), OC, [&] { return calc().PrivateMileageCost(); });

    if (withComments) {
        // One reading of the text decides for both cells.
        if (f.When([&] { return !rep().CommCCEmployeePrivateActual().isEmpty(); })) {
            f.Comment(
                S(u"PrivateFuelCost"), CC, [&] { return rep().CommCCEmployeePrivateActual(); }, true);
            f.Comment(
                S(u"PrivateFuelCost"), OC, [&] { return rep().CommCCEmployeePrivateActual(); }, true);
        }
    }

    f.MoneySingle(S(u"EeeFinance"), OC, [&] { return calc().COFinanceCost(); });
    f.Comment(S(u"EeeFinance"), OC, [&] { return rep().CommCOEmployeeFin(); });
    f.Money(S(u"PCPCharges"), OC, [&] { return calc().PersonalContractHire(); });
    f.Money(S(u"PCPExcessCharges"), OC, [&] { return calc().PCPExcessCharge(); });
    f.NotApplicable(S(u"PCPExcessCharges"), CC);
    f.NotApplicable(S(u"PCPCharges"), CC);
    for (const char16_t* name : {u"Orv1", u"Orv2", u"Orv3", u"Orv4", u"Orv5", u"Orv6", u"Orv7"})
        f.NotApplicable(S(name), CC);
    for (const char16_t* name : {u"Orv9", u"Orv10", u"Orv11", u"Orv12"})
        f.NotApplicable(S(name), OC);

    // The template says what each total adds.
    for (const char16_t* total : {u"EeeAllTotals", u"FuelActualCosts", u"FsAllTotals"})
        for (Block b : {CC, OC})
            f.Total(S(total), b);
    f.Prefill(S(u"Depreciation"), OC);
}

} // namespace

void ReportEngine::CreatEmployeeReport(bool withComments) {
    CostSheetFrame f(ExcelApp(),
                     {.sheet = S(u"Employee"),
                      .builder = S(u"CreatEmployeeReport"),
                      .headerName = S(u"Prepared"),
                      .preparedBy = S(u"Prepared by "),
                      .refLabel = S(u"     Ref:")},
                     withComments);
    CostSheetFrame::Steps steps;
    steps.prepare = [&] {
        f.Do([] { CostSheetFrame::Calc().setCOEmployeeNI(0); });
        f.Do([] { CostSheetFrame::Calc().setCCEmployeeNI(0); });
    };
    steps.writeYear = [&] { WriteYear(f, withComments); };
    // The own car's depreciation; contract purchase has none.
    steps.passes = [&] {
        f.DepreciationPass({.name = S(u"Depreciation"),
                            .block = OC,
                            .applies = [] { return !CostSheetFrame::Calc().CusAssumptions().PCPSelected(); },
                            .employeesCar = true,
                            .laterAccessories = [] { return CostSheetFrame::Car().AccessoryAfterPP(); }});
    };
    f.Run(steps);
}

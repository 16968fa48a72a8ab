#include "calc/RunningCostFigures.h"

#include "calc/FinanceFigures.h"
#include "calc/clsCalculations.h"
#include "model/clsCusAssumptions.h"
#include "model/clsCustomer.h"
#include "model/clsVehicle.h"
#include "runtime/num/Format.h"
#include "runtime/num/Parse.h"
#include "runtime/num/Rounding.h"

clsCalculations& RunningCostFigures::E() {
    return static_cast<clsCalculations&>(*this);
}

double RunningCostFigures::YearCost(const std::function<bool()>& packaged,
                                    const std::function<double()>& annual, Vat vat) {
    clsCalculations& e = E();
    const int32_t days = e.Vehicle().DaysOfYearAvailable();
    const int32_t yearDays = e.Vehicle().DaysInTaxYear();
    if (packaged())
        return 0;
    const double x = rt::CheckedResult(static_cast<double>(days) / yearDays * annual());
    if (vat == Vat::Reclaimed && e.Customer().VatRegistered()) {
        // Only the VAT is taken to the penny.
        const double share = calc::SelectedYearVatRate(e.Vehicle()).Share();
        const double reclaimed = rt::ParseNumber(rt::Format(share * x, QStringLiteral("#,0.00")));
        return x - reclaimed;
    }
    return x;
}

double RunningCostFigures::ErAARAC() {
    return YearCost([this] { return E().CusAssumptions().CHIncludeBreakDown(); },
                    [this] { return E().Vehicle().AARAC(); }, Vat::Reclaimed);
}

double RunningCostFigures::ErMaintenance() {
    // A contract-hire service charge covers the maintenance.
    return YearCost([this] { return E().CusAssumptions().CHServiceCharge() > 0; },
                    [this] { return E().Vehicle().Maintenance(); }, Vat::Reclaimed);
}

double RunningCostFigures::ErRoadTax() {
    return YearCost([this] { return E().CusAssumptions().CHIncludeRoadTax(); },
                    [this] { return E().Vehicle().RoadTax(); }, Vat::Borne);
}

double RunningCostFigures::ErCarInsurance() {
    return YearCost([this] { return E().CusAssumptions().CHIncludeInsurance(); },
                    [this] { return E().Vehicle().CarInsurance(); }, Vat::Borne);
}

double RunningCostFigures::EeAARAC() {
    return YearCost([this] { return E().CusAssumptions().PCPBreakD(); },
                    [this] { return E().Vehicle().AARAC(); }, Vat::Borne);
}

double RunningCostFigures::EeMaintenance() {
    return YearCost([this] { return E().CusAssumptions().PCPService(); },
                    [this] { return E().Vehicle().Maintenance(); }, Vat::Borne);
}

double RunningCostFigures::EeRoadTax() {
    return YearCost([this] { return E().CusAssumptions().PCPIncludeRoadTax(); },
                    [this] { return E().Vehicle().RoadTax(); }, Vat::Borne);
}

double RunningCostFigures::EeCarInsurance() {
    return YearCost([this] { return E().CusAssumptions().PCPIncludeInsurance(); },
                    [this] { return E().Vehicle().CarInsurance(); }, Vat::Borne);
}

QString RunningCostFigures::GetVehicleCosts() {
    QString costs;
    calc::BoxAndLeave(QStringLiteral("GetVehicleCosts"), [&] {
        clsVehicle& car = E().Vehicle();
        const double total =
            rt::CheckedResult(car.Maintenance() + car.CarInsurance() + car.RoadTax() + car.AARAC());
        costs = rt::Format(total, QStringLiteral("#,##0.00"));
    });
    return costs;
}

#include "calc/AllowanceFigures.h"

#include "calc/clsCalculations.h"
#include "calc/clsReport.h"
#include "core/Globals.h"
#include "model/clsCusAssumptions.h"
#include "model/clsCustomer.h"
#include "model/clsVehicle.h"
#include "runtime/num/Format.h"
#include "runtime/num/Rounding.h"

#include <cmath>

namespace calc {

bool AllowanceCapApplies(const clsVehicle& car) {
    return car.DatePurchased() < QDate(2009, 4, 1);
}

} // namespace calc

namespace {

// Writing-down rate of the tax year starting in `year`, in percent.
int32_t TableRate(int32_t year, const clsVehicle& car) {
    if (year >= 2013)
        return car.CO2EmissionActual() > 130 ? 8 : 18;
    if (year == 2012)
        return car.CO2Emission() > 160 ? 8 : 18;
    if (year >= 2009)
        return car.CO2Emission() > 160 ? 10 : 20;
    if (year == 2008)
        return 20;
    return 25;
}

// Whether the 100 % first-year allowance applies in the selected year. A car without a CO2 figure never
// qualifies.
bool FirstYearAllowance(clsVehicle& car) {
    const QDate& registered = car.RegDate();
    const QDate& available = car.CarAvailableFrom();
    if (registered >= QDate(2008, 4, 1)) {
        if (available < QDate(2008, 4, 1))
            return false;
        if (car.FromTaxYear() >= 2013)
            return car.CO2EmissionActual() >= 1 && car.CO2EmissionActual() < 96;
        return car.CO2Emission() >= 1 && car.CO2Emission() <= 110;
    }
    const QDate scheme(2002, 4, 17);
    return registered >= scheme && available >= scheme && car.CO2Emission() >= 1 && car.CO2Emission() <= 120;
}

QString Amount(double value) {
    return rt::Format(value, QStringLiteral("#0.00"));
}

} // namespace

clsCalculations& AllowanceFigures::E() {
    return static_cast<clsCalculations&>(*this);
}

void AllowanceFigures::FindWDA(double AccAfter, double LessContributions) {
    clsCalculations& e = E();
    calc::BoxAndLeave(QStringLiteral("FindWDA"), [&] {
        clsVehicle& car = e.Vehicle();
        clsReport& report = e.Report();
        // Written with the full double expansion of the single-precision rate (19.9 shows 19.8999996185303).
        const QString corpRate = rt::Str(static_cast<double>(e.Customer().EmCorpTax()));
        int32_t limit = calc::kAllowanceCap;

        const double openingValue = car.ExistingCar() ? e.ExistingNBV(false) : 0;
        e.FindDepreciation(car.AccessoryAfterPP() + car.AccAfterPPVAT(),
                           e.CusAssumptions().EmpContCapitalcosts(), openingValue);

        if (e.CusAssumptions().CHSelected()) {
            for (int year = 1; year <= gMaxTaxYearID; ++year)
                e.setWDA(static_cast<int16_t>(year), 0);
            report.setCommCCEmployerWDA(QString());
            return;
        }

        double pool = 0;
        double shortfall = 0; // contributions beyond a pre-existing car's written-down value
        if (car.ExistingCar()) {
            pool = e.FindExistingwdv() - LessContributions;
            if (pool < 0) {
                shortfall = pool;
                pool = 0;
            }
        } else {
            pool = car.PurchaseCost() + car.AccessoryBeforePP() + AccAfter - LessContributions;
        }

        car.FromTaxYear(); // brings the selected year's days up to date
        if (car.NumberDaysAvailable() < 1)
            return;

        int32_t rate = TableRate(car.FromTaxYear(), car);
        if (FirstYearAllowance(car)) {
            rate = 100;
            limit = rt::CLng(pool);
        }
        report.setCommCCEmployerWDA(QString());

        const int16_t n = rt::CheckedInt16(car.TaxYearSelector() + 1);
        // The first year works on the pool itself, later years on what the year before left.
        const double base = n == 1 ? pool : e.WDAResidual(rt::CheckedInt16(n - 1));
        const double uncut = rate / 100.0 * base;
        e.setWDA(n, uncut);
        e.setNegOperator(QStringLiteral("-"));
        if (calc::AllowanceCapApplies(car) && e.WDA(n) > limit)
            e.setWDA(n, limit);
        e.setWDAResidual(n, base - e.WDA(n));
        if (e.WDATax(n) > 0) {
            QString allowance = rt::Format(e.WDA(n), QStringLiteral("##,#0.00"));
            if (uncut != e.WDA(n))
                allowance += QStringLiteral(" (") + Amount(uncut) + QStringLiteral(")");
            report.setCommCCEmployerWDA(rt::Str(base) + QStringLiteral(" x ") + rt::Str(rate) +
                                        QStringLiteral("% = ") + allowance + QStringLiteral(" x ") +
                                        corpRate + QStringLiteral("% = ") + Amount(e.WDATax(n)));
        }
        // The first year never balances, even when it is also the last.
        if (n == 1 || e.LastYear() != n)
            return;

        e.setWDA(n, base - e.ResidualValue(n));
        if (e.WDA(n) < 0) {
            e.setNegOperator(QStringLiteral("+"));
            e.setWDA(n, std::fabs(e.WDA(n)));
        }
        if (shortfall < 0)
            e.setWDA(n, shortfall);
        if (e.WDATax(n) > 0) {
            report.setCommCCEmployerWDA(Amount(base) + QStringLiteral(" - ") + Amount(e.ResidualValue(n)) +
                                        QStringLiteral(" = ") + Amount(e.WDA(n)) + QStringLiteral(" x ") +
                                        corpRate + QStringLiteral("% = ") + Amount(e.WDATax(n)));
        }
    });
}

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
#include <optional>
#include <span>

namespace calc {

bool AllowanceCapApplies(const clsVehicle& car) {
    return car.DatePurchased() < QDate(2009, 4, 1);
}

} // namespace calc

namespace {

// A car's expenditure is placed when it is bought: cars bought from April 2009 go to the main pool up to
// the CO2 threshold of the purchase date and to the special rate pool above it; cars bought before keep
// the rules of that time (the main rate with the annual limit) whatever their CO2. The 100 % first-year
// allowance also goes by the purchase date's threshold.
const QDate kPoolsByCo2From(2009, 4, 1);

struct Co2Threshold {
    QDate from; // purchases on or after this date
    int32_t maxCo2;
};

// Main pool up to these emissions; none for purchases before kPoolsByCo2From.
const Co2Threshold kMainPool[] = {
    {QDate(2021, 4, 1), 50}, {QDate(2018, 4, 1), 110}, {QDate(2013, 4, 1), 130}, {kPoolsByCo2From, 160}};

// 100 % first-year allowance up to these emissions; from April 2021 only for cars with no emissions,
// which a plan cannot tell from a car without a figure.
const Co2Threshold kFirstYear[] = {{QDate(2021, 4, 1), 0},   {QDate(2018, 4, 1), 50},
                                   {QDate(2015, 4, 1), 75},  {QDate(2013, 4, 1), 95},
                                   {QDate(2008, 4, 1), 110}, {QDate(2002, 4, 17), 120}};

// The threshold in force on `bought`, or nullopt before the first.
std::optional<int32_t> ThresholdOn(const QDate& bought, std::span<const Co2Threshold> table) {
    for (const Co2Threshold& t : table) {
        if (bought >= t.from)
            return t.maxCo2;
    }
    return std::nullopt;
}

// The emissions as entered; a plan that only carries the benefit figure uses that.
int32_t Co2Of(const clsVehicle& car) {
    return car.CO2EmissionActual() > 0 ? car.CO2EmissionActual() : car.CO2Emission();
}

// Whether the car's expenditure is in the special rate pool.
bool SpecialRatePool(const clsVehicle& car) {
    const auto limit = calc::MainRateMaxCo2(car.DatePurchased());
    return limit && Co2Of(car) > *limit;
}

// Writing-down rate of the tax year starting in `year`, in percent.
int32_t TableRate(int32_t year, const clsVehicle& car) {
    if (SpecialRatePool(car))
        return year >= 2019 ? 6 : (year >= 2012 ? 8 : 10);
    return year >= 2012 ? 18 : (year >= 2008 ? 20 : 25);
}

// Whether the 100 % first-year allowance applies: a car first registered from 17 April 2002, bought while
// the allowance ran, within the CO2 limit of the purchase date. A car without a CO2 figure never
// qualifies.
bool FirstYearAllowance(const clsVehicle& car) {
    const QDate& bought = car.DatePurchased();
    const auto limit = ThresholdOn(bought, kFirstYear);
    const int32_t co2 = Co2Of(car);
    return limit && car.RegDate() >= QDate(2002, 4, 17) && co2 >= 1 && co2 <= *limit;
}

} // namespace

std::optional<int32_t> calc::MainRateMaxCo2(const QDate& from) {
    return ThresholdOn(from, kMainPool);
}

namespace {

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
        e.FindDepreciation(car.AccessoryAfterPP() + car.AccAfterPPVAT(), openingValue);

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

#include "calc/FinanceFigures.h"

#include "calc/clsCalculations.h"
#include "calc/clsReport.h"
#include "model/clsCusAssumptions.h"
#include "model/clsCustomer.h"
#include "model/clsVehicle.h"
#include "runtime/num/Currency.h"
#include "runtime/num/Format.h"
#include "runtime/num/Parse.h"
#include "runtime/num/Rounding.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Monthly charges run by days at this many days a month, a leap year's days scaled to twelve months.
constexpr double kDaysPerMonth = 30.41667;

double Months(const clsVehicle& car) {
    return car.DaysOn365Basis() / kDaysPerMonth;
}

// The years the period runs as a contract counts them: whole years from its first day, then the days left
// over the length of the year they fall in (01/11/2019 to 31/10/2021 is 2 years, its leap day and all).
double ContractYears(const clsVehicle& car) {
    const QDate& from = car.CarAvailableFrom();
    const QDate end = car.CarAvailableTo().addDays(1);
    if (!from.isValid() || !end.isValid() || end <= from)
        return 0;
    int years = end.year() - from.year();
    if (from.addYears(years) > end)
        --years;
    const QDate yearFrom = from.addYears(years);
    return years + static_cast<double>(yearFrom.daysTo(end)) /
                       static_cast<double>(yearFrom.daysTo(from.addYears(years + 1)));
}

// Over the whole contract, of a mileage a year.
double PeriodMiles(const clsVehicle& car, int32_t milesAYear) {
    return ContractYears(car) * milesAYear;
}

// A contract's charge for the whole period, the selected tax year's part of it by plain days: "/ 731 x 157".
struct PeriodShare {
    double days;     // of the period
    double yearDays; // of the selected tax year in it
    double Of(double amount) const { return rt::CheckedDivide(amount, days) * yearDays; }
    QString Text() const {
        return QStringLiteral(" / ") + rt::Str(days) + QStringLiteral(" x ") + rt::Str(yearDays);
    }
};

PeriodShare ShareOfPeriod(const clsVehicle& car) {
    const clsVehicle::PeriodDaysByLength days = car.PeriodDaysByYearLength();
    return {static_cast<double>(days.inYearsOf365 + days.inLeapYears),
            static_cast<double>(car.DaysOfYearAvailable())};
}

QString Pounds(double value) {
    return rt::Format(value, QStringLiteral("#0.00"));
}

// The split of the excess charge between finance and service is kept to five decimals.
double FiveDecimals(double fraction) {
    return rt::ParseNumber(rt::Format(fraction, QStringLiteral("0.#0000")));
}

// "3600.00 - 536.17 = 3063.83"
QString NetOfVatWorking(double gross, double vat, double net) {
    return Pounds(gross) + QStringLiteral(" - ") + Pounds(vat) + QStringLiteral(" = ") + Pounds(net);
}

} // namespace

clsCalculations& FinanceFigures::E() {
    return static_cast<clsCalculations&>(*this);
}

// --- finance costs ------------------------------------------------------------------------------

float FinanceFigures::FinanceCost(const QString& member, const std::function<float()>& ratePercent,
                                  const std::function<double()>& capital,
                                  void (clsReport::*setWorking)(const QString&)) {
    float result = 0;
    calc::BoxAndLeave(member, [&] {
        clsCalculations& e = E();
        const int32_t d = e.Vehicle().DaysOfYearAvailable();
        const int32_t y = e.Vehicle().DaysInTaxYear();
        const float rate = ratePercent();
        if (!(rate > 0)) {
            result = 0;
            (e.Report().*setWorking)(QString());
            return;
        }
        const double amount = capital();
        result = rt::CSng(static_cast<double>(rate) / 100 * amount * (static_cast<double>(d) / y));
        // The working ends in the figure the cost sheet shows.
        (e.Report().*setWorking)(QStringLiteral("(") + rt::Str(amount) + QStringLiteral(" x ") +
                                 rt::Str(rate) + QStringLiteral("%) x (") + rt::Str(d) + QStringLiteral("/") +
                                 rt::Str(y) + QStringLiteral(") = ") +
                                 rt::Format(static_cast<double>(result), QStringLiteral("##,#0.00")));
    });
    return result;
}

float FinanceFigures::CCFinanceCost() {
    return FinanceCost(
        QStringLiteral("CCFinanceCost"), [this] { return E().CusAssumptions().CCFinance(); },
        [this] { return E().PurchaseCostTotal(); }, &clsReport::setCommCCEmployerFin);
}

float FinanceFigures::COFinanceCost() {
    return FinanceCost(
        QStringLiteral("COFinanceCost"), [this] { return E().CusAssumptions().COFinance(); },
        [this] {
            clsVehicle& car = E().Vehicle();
            return rt::CheckedResult(car.AccessoryBeforePP() + car.AccessoryAfterPP() + car.PurchaseCost());
        },
        &clsReport::setCommCOEmployeeFin);
}

// --- contract hire ------------------------------------------------------------------------------

double FinanceFigures::ContractHire() {
    clsCalculations& e = E();
    clsCusAssumptions& plan = e.CusAssumptions();
    if (!plan.CHSelected()) {
        e.Report().setCommCCEmployerCH(QString());
        return 0;
    }
    plan.setCHPersonalUse(plan.PrivateMiles() > 0);
    const double c = rt::CheckedResult(Months(e.Vehicle()) * plan.CHMonthlyCharge());
    if (!e.Customer().VatRegistered()) {
        e.Report().setCommCCEmployerCH(QString());
        return c;
    }
    // The rental and its VAT are money, in whole pence as the working prints them.
    const double rental = rt::Pence(c);
    const double vat = rt::Pence(c * calc::SelectedYearVatRate(e.Vehicle()).Share());
    // Private use halves the VAT the employer may reclaim on the rental.
    if (plan.CHPersonalUse()) {
        const double net = rental - vat / 2;
        e.Report().setCommCCEmployerCH(Pounds(rental) + QStringLiteral(" - (") + Pounds(vat) +
                                       QStringLiteral(" / 2) = ") + Pounds(net));
        return net;
    }
    const double net = rental - vat;
    e.Report().setCommCCEmployerCH(NetOfVatWorking(rental, vat, net));
    return net;
}

double FinanceFigures::CHServiceCharge() {
    clsCalculations& e = E();
    const double monthly = e.CusAssumptions().CHServiceCharge();
    if (!(monthly > 0)) {
        e.Report().setCommCCEmployerCHService(QString());
        return 0;
    }
    const double s = rt::CheckedResult(Months(e.Vehicle()) * monthly);
    if (!e.Customer().VatRegistered()) {
        e.Report().setCommCCEmployerCHService(QString());
        return s;
    }
    // The service is wholly business: its VAT is reclaimed in full even under private use.
    const double service = rt::Pence(s);
    const double vat = rt::Pence(s * calc::SelectedYearVatRate(e.Vehicle()).Share());
    const double net = service - vat;
    e.Report().setCommCCEmployerCHService(NetOfVatWorking(service, vat, net));
    return net;
}

double FinanceFigures::PeriodDrivenMiles() {
    const clsCusAssumptions& plan = E().CusAssumptions();
    const int32_t miles = rt::CheckedInt32(static_cast<long long>(plan.BusinessMiles()) +
                                           static_cast<long long>(plan.PrivateMiles()));
    return PeriodMiles(E().Vehicle(), miles);
}

double FinanceFigures::CHExcessCharge() {
    clsCalculations& e = E();
    clsCusAssumptions& plan = e.CusAssumptions();
    const auto noCharge = [&e] {
        e.Report().setCommCCEmployerCHExcess(QString());
        e.setCHFinancePortion(0);
        e.setCHServicePortion(0);
        return 0.0;
    };

    const double allowed = PeriodMiles(e.Vehicle(), plan.CHAnnualMileage());
    const double driven = PeriodDrivenMiles();
    if (!(allowed > 0))
        return noCharge();
    const double X = driven - allowed;

    double f = 0;
    double g = 0;
    const double M = plan.CHMonthlyCharge();
    if (M > 0) {
        const double S = plan.CHServiceCharge();
        f = FiveDecimals(rt::CheckedDivide(M, M + S));
        g = FiveDecimals(rt::CheckedDivide(S, M + S));
    }

    const double F1 = plan.CHExcessFirstMiles();
    double C = 0;
    if (!(X > 0))
        C = 0;
    else if (X < F1)
        C = plan.CHExcessFirstPence() * X;
    else
        C = plan.CHExcessSecondPence() * (X - F1) + plan.CHExcessFirstPence() * F1;
    if (!(rt::CheckedResult(C) > 0))
        return noCharge();

    double finance = C * f;
    double service = C * g;
    // Each part of the charge as the employer bears it, net of the VAT it reclaims when registered.
    QString financeText = Pounds(finance);
    QString serviceText = Pounds(service);
    if (e.Customer().VatRegistered()) {
        const double v = calc::SelectedYearVatRate(e.Vehicle()).Share();
        if (plan.CHPersonalUse()) {
            financeText = QStringLiteral("(") + Pounds(finance) + QStringLiteral(" - ") +
                          Pounds(finance * v / 2) + QStringLiteral(")");
            finance = finance - (finance * v) / 2;
        } else {
            financeText = QStringLiteral("(") + Pounds(finance) + QStringLiteral(" - ") +
                          Pounds(finance * v) + QStringLiteral(")");
            finance = finance - finance * v;
        }
        serviceText = QStringLiteral("(") + Pounds(service) + QStringLiteral(" - ") + Pounds(service * v) +
                      QStringLiteral(")");
        service = service - service * v;
    }

    // Spread over the period by its days.
    const PeriodShare share = ShareOfPeriod(e.Vehicle());
    e.setCHFinancePortion(share.Of(finance));
    e.setCHServicePortion(share.Of(service));
    const double figure = share.Of(finance + service);
    e.Report().setCommCCEmployerCHExcess(
        QStringLiteral("(") + financeText + QStringLiteral(" + ") + serviceText + QStringLiteral(")") +
        share.Text() + QStringLiteral(" = ") + rt::Format(figure, QStringLiteral("##,#0.00")));
    return figure;
}

// --- personal contract purchase -----------------------------------------------------------------

double FinanceFigures::PersonalContractHire() {
    clsCalculations& e = E();
    const clsCusAssumptions& plan = e.CusAssumptions();
    if (!plan.PCPSelected()) {
        e.Report().setCommCOEmployeePCH(QString());
        return 0;
    }
    const double months = Months(e.Vehicle());
    const double figure = rt::CheckedResult(months * plan.PCPMonthlyCharge());
    // The months are twelve to the year, of the year's days.
    e.Report().setCommCOEmployeePCH(rt::Str(plan.PCPMonthlyCharge()) + QStringLiteral(" x 12 x (") +
                                    rt::Str(e.Vehicle().DaysOfYearAvailable()) + u'/' +
                                    rt::Str(e.Vehicle().DaysInTaxYear()) + QStringLiteral(") = ") +
                                    rt::Format(figure, QStringLiteral("#,##0.00")));
    return figure;
}

double FinanceFigures::PCPExcessCharge() {
    clsCalculations& e = E();
    const clsCusAssumptions& plan = e.CusAssumptions();
    if (!plan.PCPSelected()) {
        e.Report().setCommCOEmployeePCHExcess(QString());
        return 0;
    }
    const double allowed = PeriodMiles(e.Vehicle(), plan.PCPAnnualMileage());
    const double X = PeriodDrivenMiles() - allowed;
    if (!(X > 0)) {
        e.Report().setCommCOEmployeePCHExcess(QString());
        return 0;
    }

    const double F1 = plan.PCPExcessFirstMiles();
    const double first = plan.PCPExcessFirstPence();
    const bool firstBandOnly = X < F1;
    double charge = 0;
    QString working;
    // Miles over the period's allowance, to the hundredth of a mile; each band's rate a mile in pounds.
    const auto miles = [](double m) { return rt::Format(m, QStringLiteral("#,0.00")); };
    if (firstBandOnly) {
        charge = first * X;
        working =
            QStringLiteral("(") + miles(X) + QStringLiteral(" x ") + rt::Str(first) + QStringLiteral(")");
    } else {
        const double second = plan.PCPExcessSecondPence();
        charge = first * F1 + second * (X - F1);
        working = QStringLiteral("(") + miles(X - F1) + QStringLiteral(" x ") + rt::Str(second) +
                  QStringLiteral(" + ") + rt::Str(F1) + QStringLiteral(" x ") + rt::Str(first) +
                  QStringLiteral(")");
    }
    // Spread over the period by its days.
    const PeriodShare share = ShareOfPeriod(e.Vehicle());
    const double figure = rt::CheckedResult(share.Of(charge));
    working += share.Text() + QStringLiteral(" = ") + rt::Format(figure, QStringLiteral("#,##0.00"));
    e.Report().setCommCOEmployeePCHExcess(working);
    return figure;
}

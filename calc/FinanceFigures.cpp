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

// Over the whole period, of a mileage a year: the years its tax years count, a leap year as one.
double PeriodMiles(const clsVehicle& car, int32_t milesAYear) {
    return car.PeriodDaysOn365Basis() / 365 * milesAYear;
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
    const double vat = c * calc::SelectedYearVatRate(e.Vehicle()).Share();
    // Private use halves the VAT the employer may reclaim on the rental.
    if (plan.CHPersonalUse()) {
        const double net = c - vat / 2;
        e.Report().setCommCCEmployerCH(Pounds(c) + QStringLiteral(" - (") + Pounds(vat) +
                                       QStringLiteral(" / 2) = ") + Pounds(net));
        return net;
    }
    const double net = c - vat;
    e.Report().setCommCCEmployerCH(NetOfVatWorking(c, vat, net));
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
    const double vat = s * calc::SelectedYearVatRate(e.Vehicle()).Share();
    const double net = s - vat;
    e.Report().setCommCCEmployerCHService(NetOfVatWorking(s, vat, net));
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

    // Spread over the period by its days, a leap year's scaled to 365 so that each year gets its share.
    const double T = e.Vehicle().PeriodDaysOn365Basis();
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

    const double d = e.Vehicle().DaysOn365Basis();
    e.setCHFinancePortion(rt::CheckedDivide(finance, T) * d);
    e.setCHServicePortion(rt::CheckedDivide(service, T) * d);
    const double figure = rt::CheckedDivide(finance + service, T) * d;
    e.Report().setCommCCEmployerCHExcess(QStringLiteral("(") + financeText + QStringLiteral(" + ") +
                                         serviceText + QStringLiteral(") / ") +
                                         calc::PeriodDaysOn365Text(e.Vehicle()) + QStringLiteral(" x ") +
                                         calc::YearDaysOn365Text(e.Vehicle()) + QStringLiteral(" = ") +
                                         rt::Format(figure, QStringLiteral("##,#0.00")));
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
    // Spread over the period by its days, a leap year's scaled to 365 so that each year gets its share.
    const double T = e.Vehicle().PeriodDaysOn365Basis();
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
    const double d = e.Vehicle().DaysOn365Basis();
    const double figure = rt::CheckedResult(rt::CheckedDivide(charge, T) * d);
    working += QStringLiteral(" / ") + calc::PeriodDaysOn365Text(e.Vehicle()) + QStringLiteral(" x ") +
               calc::YearDaysOn365Text(e.Vehicle()) + QStringLiteral(" = ") +
               rt::Format(figure, QStringLiteral("#,##0.00"));
    e.Report().setCommCOEmployeePCHExcess(working);
    return figure;
}

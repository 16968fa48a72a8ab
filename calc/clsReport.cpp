#include "calc/clsReport.h"

#include "calc/VatRate.h"
#include "calc/clsCalculations.h"
#include "model/clsCusAssumptions.h"
#include "model/clsCustomer.h"
#include "model/clsSystemAssumptions.h"
#include "model/clsVehicle.h"
#include "runtime/num/Currency.h"
#include "runtime/num/Format.h"
#include "runtime/num/Parse.h"
#include "runtime/num/Rounding.h"
#include "runtime/ui/MessageBox.h"

#include <QDate>

namespace {

constexpr double kLitresPerGallon = 4.5461;

// Rates are kept to four decimals by writing them out and reading them back.
double FourDecimals(double value) {
    return rt::ParseNumber(rt::Format(value, QStringLiteral("#0.#000")));
}

// One plus the employer's National Insurance rate of the tax year starting in year; 0 when unknown.
double EmployerFactor(int16_t year) {
    if (year == 2000)
        return 1.122;
    if (year == 2001)
        return 1.119;
    if (year == 2002)
        return 1.118;
    if (year >= 2003 && year <= 2010)
        return 1.128;
    // 13.8 % held on to the end of the tax-year table (2021/22).
    if (year >= 2011 && year <= 2021)
        return 1.138;
    return 0;
}

} // namespace

clsReport::clsReport(clsCalculations& engine) : engine_(engine) {}

double clsReport::PerGallonPetrol() {
    return static_cast<double>(engine_.SysAssumptions().Petrol()) * kLitresPerGallon;
}

double clsReport::PerGallonDiesel() {
    return static_cast<double>(engine_.SysAssumptions().Diesel()) * kLitresPerGallon;
}

double clsReport::EmployerRate(int16_t Year) {
    const double factor = EmployerFactor(Year);
    if (factor == 0) {
        rt::ui::MsgBox(QStringLiteral("Invalid year for EmployerRate NI calculation (") +
                           QString::number(Year) +
                           QStringLiteral(").\r\nCalculations prior to this year will be unaffected.\r\n"
                                          "Please report this error to support."),
                       rt::ui::Buttons::OKOnly, rt::ui::Icon::Critical, QStringLiteral("Internal Error"));
    }
    const double corpTax = static_cast<double>(engine_.Customer().EmCorpTax());
    return FourDecimals(factor - factor * (corpTax / 100));
}

double clsReport::EmployeeRate() {
    clsCusAssumptions& plan = engine_.CusAssumptions();
    // The employee's main and additional NI rates rose by a point from 6 April 2011.
    const bool before2011 = engine_.Vehicle().CarAvailableTo() < QDate(2011, 4, 6);
    double niPart = before2011 ? 0.11 : 0.12;
    if (plan.IncomeTax() >= 40)
        niPart = before2011 ? 0.01 : 0.02;
    return FourDecimals(1 - (static_cast<double>(plan.IncomeTax()) / 100 + niPart));
}

QString clsReport::CommCarBenefit() {
    const double benefit = engine_.CarBenefit();
    const double percent = engine_.PercentageCharge();
    const double listPrice = engine_.ListPriceTotal();
    const double contribution = engine_.CusAssumptions().EmpContributionToCar();
    const int32_t days = engine_.Vehicle().NumberDaysAvailable();
    const float incomeTax = engine_.CusAssumptions().IncomeTax();
    // Payments for private use take the cash equivalent to nil and no lower.
    const QString floor =
        percent / 100 * listPrice < contribution ? QStringLiteral(" = nil, never below") : QString();
    return QStringLiteral("((") + rt::Str(percent) + QStringLiteral("% x ") + rt::Str(listPrice) +
           QStringLiteral(") - ") + rt::Str(contribution) + floor + QStringLiteral(")  x (") + rt::Str(days) +
           QStringLiteral("/365)) x ") + rt::Str(incomeTax) + QStringLiteral("% = ") +
           rt::Format(benefit, QStringLiteral("#,0.00"));
}

QString clsReport::CommCCEmployerPrivFuel() {
    return rt::Str(engine_.PrivateMileageCost());
}

QString clsReport::CommCCEmployerAnnualCosts() {
    const calc::VatRate vat = calc::SelectedYearVatRate(engine_.Vehicle());
    const QString gross = rt::Format(engine_.AdjustedEmpAnnualCosts(), QStringLiteral("#0.00"));
    const double vatPart = engine_.AdjustedEmpAnnualCosts() -
                           rt::CheckedDivide(engine_.AdjustedEmpAnnualCosts(), vat.onePlusRate);
    return gross + QStringLiteral(" - Less VAT ") + rt::Format(vatPart, QStringLiteral("#0.00"));
}

QString clsReport::CommCCEmployerPrivFuelVat() {
    const calc::VatRate vat = calc::SelectedYearVatRate(engine_.Vehicle());
    const QString cost = rt::Format(engine_.PrivateMileageCost(), QStringLiteral("#0.00"));
    const double vatPart = vat.Share() * engine_.PrivateMileageCost();
    return cost + QStringLiteral(" - VAT  ") + rt::Format(vatPart, QStringLiteral("#0.00"));
}

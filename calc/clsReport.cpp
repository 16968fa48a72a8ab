#include "calc/clsReport.h"

#include "calc/VatRate.h"
#include "calc/clsCalculations.h"
#include "core/TaxYearRates.h"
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
    const std::optional<core::rates::NationalInsuranceRates> rates = core::rates::NationalInsurance(year);
    return rates ? rates->employerFactor : 0;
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
    // The rates of the tax year in which the car's period ends; a plan without an end takes 2010/11's, as
    // it always has.
    const QDate end = engine_.Vehicle().CarAvailableTo();
    int32_t endYear = 2010;
    if (end.isValid())
        endYear = end < QDate(end.year(), 4, 6) ? end.year() - 1 : end.year();
    const std::optional<core::rates::NationalInsuranceRates> rates = core::rates::NationalInsurance(endYear);
    double niPart = 0;
    if (rates)
        niPart = plan.IncomeTax() >= 40 ? rates->employeeAboveUpper : rates->employeeMain;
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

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

#include <algorithm>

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

QString Money(double value) {
    return rt::Format(value, QStringLiteral("#,0.00"));
}

// "6 April 2021": the first day of the first tax year whose record puts every arrangement inside the
// optional remuneration rules.
QString AllArrangementsFrom() {
    using namespace core::rates;
    for (int32_t year = kFirstYear; year <= kLastYear; ++year)
        if (RatesOf(year).optionalRemuneration == OptionalRemunerationRules::AllArrangements)
            return QDate(year, 4, 6).toString(QStringLiteral("d MMMM yyyy"));
    return QStringLiteral("a later year");
}

// Which amount of the car is taxed and why, once a cash alternative is given up for it from 2017/18.
QString OptionalRemunerationReason(const calc::CarCharge& c) {
    using calc::OptionalRemuneration;
    const QString made = c.madeOn.toString(QStringLiteral("dd/MM/yyyy"));
    const QString lowEmission = QString::number(core::rates::kOptionalRemunerationMaxCo2Outside);
    switch (c.rule) {
    case OptionalRemuneration::None:
        return {};
    case OptionalRemuneration::LowEmission:
        return QStringLiteral("; the cash equivalent is taxed: a car of ") + lowEmission +
               QStringLiteral(" g/km or less is outside the optional remuneration rules");
    case OptionalRemuneration::Protected:
        return QStringLiteral("; the cash equivalent is taxed: the arrangement, taken as made on ") + made +
               QStringLiteral(", before ") +
               core::rates::OptionalRemunerationFrom().toString(QStringLiteral("d MMMM yyyy")) +
               QStringLiteral(", is outside the optional remuneration rules until ") + AllArrangementsFrom();
    case OptionalRemuneration::Inside:
        break;
    }
    const QString arrangement =
        QStringLiteral(" under an optional remuneration arrangement, taken as made on ") + made +
        QStringLiteral(", for a car over ") + lowEmission + QStringLiteral(" g/km: ");
    if (c.cashTaxed)
        return QStringLiteral("; the cash given up is taxed") + arrangement +
               QStringLiteral("it is more than the cash equivalent of ") +
               Money(c.percent / 100 * (c.listPrice + c.capital));
    return QStringLiteral("; the cash equivalent is taxed") + arrangement +
           QStringLiteral("it is not less than the cash given up of ") + Money(c.cashGivenUp);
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
    // The rates of the tax year in which the car's period ends; a plan without an end takes those of
    // kNoEndDateNationalInsuranceYear.
    const QDate end = engine_.Vehicle().CarAvailableTo();
    const int32_t endYear =
        end.isValid() ? core::rates::TaxYearOf(end) : core::rates::kNoEndDateNationalInsuranceYear;
    const core::rates::NationalInsuranceRates rates =
        *core::rates::NationalInsurance(core::rates::RatesOf(endYear).year); // a year without a record raises
    const double niPart = plan.IncomeTax() >= 40 ? rates.employeeAboveUpper : rates.employeeMain;
    return FourDecimals(1 - (static_cast<double>(plan.IncomeTax()) / 100 + niPart));
}

QString clsReport::CommCarBenefit() {
    const double benefit = engine_.CarBenefit();
    const calc::CarCharge c = engine_.AnnualCarCharge();
    const int32_t days = engine_.Vehicle().DaysOfYearAvailable();
    const int32_t yearDays = engine_.Vehicle().DaysInTaxYear();
    const float incomeTax = engine_.CusAssumptions().IncomeTax();
    QString charged = rt::Str(c.percent) + QStringLiteral("% x ") + Money(c.listPrice);
    // A capped price is said after the arithmetic, which uses the cap.
    const QString capped = c.uncappedPrice > 0 ? QStringLiteral("; the price of ") + Money(c.uncappedPrice) +
                                                     QStringLiteral(" is capped at ") + Money(c.listPrice)
                                               : QString();
    const QString uncounted = c.uncountedAccessories > 0
                                  ? QStringLiteral("; the later accessories of ") +
                                        Money(c.uncountedAccessories) + QStringLiteral(" are under ") +
                                        Money(core::rates::kLaterAccessoryMinimumPrice) +
                                        QStringLiteral(" and do not count")
                                  : QString();
    double beforePrivateUse = c.percent / 100 * c.listPrice;
    if (c.cashTaxed) {
        charged = Money(c.cashGivenUp);
        beforePrivateUse = c.cashGivenUp - c.percent / 100 * c.capital;
        if (c.capital > 0)
            charged += QStringLiteral(" - ") + rt::Str(c.percent) + QStringLiteral("% x ") + Money(c.capital);
    }
    const QString share =
        QStringLiteral("(") + rt::Str(days) + QStringLiteral("/") + rt::Str(yearDays) + u')';
    if (c.capitalWhole) {
        // The contribution's deduction stands outside the year's share.
        if (c.taxed == 0)
            return QStringLiteral("0.00 x ") + rt::Str(incomeTax) + QStringLiteral("% = ") +
                   rt::Format(benefit, QStringLiteral("#,0.00")) + QStringLiteral("; ") +
                   Money(c.cashGivenUp) + QStringLiteral(" x ") + share + QStringLiteral(" less ") +
                   rt::Str(c.percent) + QStringLiteral("% x ") + Money(c.capital) + QStringLiteral(" and ") +
                   Money(c.privateUse) + QStringLiteral(" x ") + share +
                   QStringLiteral(" is nil, never below") + OptionalRemunerationReason(c);
        return QStringLiteral("(") + Money(c.cashGivenUp) + QStringLiteral(" x ") + share +
               QStringLiteral(" - ") + rt::Str(c.percent) + QStringLiteral("% x ") + Money(c.capital) +
               QStringLiteral(" - ") + Money(c.privateUse) + QStringLiteral(" x ") + share +
               QStringLiteral(") x ") + rt::Str(incomeTax) + QStringLiteral("% = ") +
               rt::Format(benefit, QStringLiteral("#,0.00")) + OptionalRemunerationReason(c);
    }
    // Payments for private use take the charge to nil and no lower: only the part of them that does so is
    // taken off, and the note says so.
    const bool nil = beforePrivateUse < c.privateUse;
    const double takenOff = nil ? std::max(0.0, beforePrivateUse) : c.privateUse;
    const QString floor = nil ? QStringLiteral("; of the ") + Money(c.privateUse) +
                                    QStringLiteral(" paid for private use only ") + Money(takenOff) +
                                    QStringLiteral(" is taken off: the charge is nil, never below")
                              : QString();
    return QStringLiteral("((") + charged + QStringLiteral(") - ") + Money(takenOff) +
           QStringLiteral(") x ") + share + QStringLiteral(" x ") + rt::Str(incomeTax) +
           QStringLiteral("% = ") + rt::Format(benefit, QStringLiteral("#,0.00")) + uncounted + capped +
           floor + OptionalRemunerationReason(c);
}

QString clsReport::CommCCEmployerPrivFuel() {
    return rt::Str(engine_.PrivateMileageCost());
}

QString clsReport::CommCCEmployerPrivFuelVat() {
    const calc::VatRate vat = calc::SelectedYearVatRate(engine_.Vehicle());
    const QString cost = rt::Format(engine_.PrivateMileageCost(), QStringLiteral("#0.00"));
    return QStringLiteral("Less VAT: ") + cost + QStringLiteral(" - ") + cost + QStringLiteral(" x ") +
           rt::Str(vat.rate) + QStringLiteral(" / ") + rt::Str(vat.onePlusRate) + QStringLiteral(" = ") +
           rt::Format(vat.NetOf(engine_.PrivateMileageCost()), QStringLiteral("#0.00"));
}

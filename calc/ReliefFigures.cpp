#include "calc/ReliefFigures.h"

#include "calc/AllowanceFigures.h"
#include "calc/clsCalculations.h"
#include "calc/clsReport.h"
#include "core/TaxYearRates.h"
#include "model/clsCusAssumptions.h"
#include "model/clsCustomer.h"
#include "model/clsVehicle.h"
#include "runtime/num/Format.h"
#include "runtime/num/Parse.h"
#include "runtime/num/Rounding.h"

#include <optional>

namespace {

using core::rates::kFirstHireRestrictionMaxCo2;
using core::rates::kHireRelievedPrice;
using core::rates::kLowEmissionHireMaxCo2;
using core::rates::kRestrictedHireShare;

QString Pounds(double value) {
    return rt::Format(value, QStringLiteral("#0.00"));
}

double FourDecimals(double value) {
    return rt::ParseNumber(rt::Format(value, QStringLiteral("0.#000")));
}

// The year's private mileage cost the employer pays, less the VAT it reclaims when registered (vat).
double PrivateFuel(clsCalculations& e, const std::optional<calc::VatRate>& vat) {
    const double cost = e.PrivateMileageCost();
    return vat ? vat->NetOf(cost) : cost;
}

// The lines of a relief working, each ending in a line feed, and its closing lines.
class ReliefWorking {
public:
    void Line(const QString& label, double amount) { text_ += label + Pounds(amount) + QLatin1Char('\n'); }
    void Line(const QString& line) { text_ += line + QLatin1Char('\n'); }

    // The total, then the rate applied to it as arithmetic that runs on to the result's line.
    QString Closed(double total, float corpTax, double relief) const {
        return text_ + QStringLiteral("___________________\n") + QStringLiteral("Total   ") + Pounds(total) +
               QLatin1Char('\n') + QStringLiteral("Apply Employers Tax at ") + rt::Str(corpTax) +
               QStringLiteral("%: ") + Pounds(total) + QStringLiteral(" x ") + rt::Str(corpTax) +
               QStringLiteral("%\n= ") + rt::Format(relief, QStringLiteral("##,#0.00"));
    }

private:
    QString text_;
};

// A share of a hire's cost that qualifies, as a percentage with the decimals it needs ("85%", "78.57%").
QString RatioText(double ratio) {
    const QString exact = rt::Format(ratio * 100, QStringLiteral("0.####"));
    return (exact.endsWith(u'.') ? exact.chopped(1) : exact) + QStringLiteral("%");
}

double Relief(float corpTax, double total) {
    return rt::CheckedResult(static_cast<double>(corpTax) / 100 * total);
}

} // namespace

namespace calc {

double HireRatio(int32_t year, double listPrice, const QDate& regDate, const QDate& availableFrom,
                 int32_t co2) {
    if (year >= core::rates::kHireRestrictionByCo2From) {
        const int32_t limit = calc::MainRateMaxCo2(availableFrom).value_or(kFirstHireRestrictionMaxCo2);
        return co2 >= 1 && co2 <= limit ? 1 : kRestrictedHireShare;
    }
    if (listPrice <= kHireRelievedPrice)
        return 1;
    const bool lowEmissionCar =
        regDate.isValid() && availableFrom.isValid() && regDate >= core::rates::LowEmissionHireFrom() &&
        availableFrom >= core::rates::LowEmissionHireFrom() && co2 >= 1 && co2 <= kLowEmissionHireMaxCo2;
    if (lowEmissionCar)
        return 1;
    return (kHireRelievedPrice + (listPrice - kHireRelievedPrice) / 2) / listPrice;
}

} // namespace calc

clsCalculations& ReliefFigures::E() {
    return static_cast<clsCalculations&>(*this);
}

double ReliefFigures::BusinessTaxReliefCC() {
    double relief = 0;
    calc::BoxAndLeave(QStringLiteral("BusinessTaxReliefCC"), [&] {
        clsCalculations& e = E();
        clsVehicle& car = e.Vehicle();
        ReliefWorking working;

        // Class 1A first: it leaves the year's VAT fuel scale charge that VATScaleCharge spreads.
        double total = e.Class1ANIC();
        total += e.CCEmployerNI();
        total += e.VATScaleCharge();
        working.Line(QStringLiteral("Employer NI   "), e.CCEmployerNI());
        working.Line(QStringLiteral("Class 1A NIC   "), e.Class1ANIC());
        working.Line(QStringLiteral("VAT Scale charge   "), e.VATScaleCharge());

        const bool registered = e.Customer().VatRegistered();
        std::optional<calc::VatRate> vat;
        if (registered)
            vat = calc::SelectedYearVatRate(car);
        // The employee's payment for private use is no supply for VAT: the employer keeps all of it
        // (VIT55100).
        const double contribution = e.AdjustedEmpAnnualCosts();
        total -= contribution;
        total += e.ErMaintenance();
        total += e.ErAARAC();
        if (e.AdjustedEmpAnnualCosts() > 0)
            working.Line(QStringLiteral("Contrib. to Annual Running costs  -"), contribution);
        const double unused = e.TCUnusedSalary();
        if (unused > 0) {
            total += unused;
            working.Line(QStringLiteral("Car allowance Unused   "), unused);
        }
        // Runs the year's mileage costs, so the private mileage cost below is this year's.
        const double businessFuel = e.BusinessCostEmployerCC();
        total += businessFuel;
        working.Line(QStringLiteral("Business Fuel   "), businessFuel);
        if (e.CusAssumptions().ERCCPrivateActualCost()) {
            const double privateFuel = PrivateFuel(e, vat);
            total += privateFuel;
            working.Line(registered ? QStringLiteral("Private Mileage Less VAT   ")
                                    : QStringLiteral("Private Mileage Inc. VAT   "),
                         privateFuel);
        }
        const struct {
            const char* label;
            double (clsCalculations::*cost)();
        } shownCosts[] = {{"Insurance   ", &clsCalculations::ErCarInsurance},
                          {"Road Tax   ", &clsCalculations::ErRoadTax},
                          {"Servicing & Repairs   ", &clsCalculations::ErMaintenance},
                          {"Breakdown Insurance   ", &clsCalculations::ErAARAC}};
        for (const auto& shown : shownCosts) {
            const double cost = (e.*shown.cost)();
            if (cost > 0)
                working.Line(QString::fromLatin1(shown.label), cost);
        }

        total += e.ErCarInsurance();
        total += e.ErRoadTax();
        const float finance = e.CCFinanceCost();
        total += static_cast<double>(finance);
        if (finance > 0)
            working.Line(QStringLiteral("Finance   "), static_cast<double>(finance));

        const int32_t year = car.FromTaxYear();
        // A hire begun before April 2009 is restricted by the car's retail price when new: the employee's
        // capital contribution comes off the benefit's price, never off this one.
        const double retailPrice = e.ListPriceTotal() + e.CusAssumptions().EmpContCapitalcosts();
        const double ratio =
            calc::HireRatio(year, retailPrice, car.RegDate(), car.CarAvailableFrom(), car.CO2Emission());
        const double rental = e.ContractHire();
        const double hire = ratio * rental;
        total += hire;
        if (hire > 0)
            working.Line(QStringLiteral("CH Finance: ") + RatioText(ratio) + QStringLiteral(" x ") +
                         Pounds(rental) + QStringLiteral(" = ") +
                         rt::Format(hire, QStringLiteral("##,#0.00")));

        const double service = e.CHServiceCharge();
        total += service;
        if (service > 0)
            working.Line(QStringLiteral("CH Service Charge   "), service);

        // Leaves this year's split of the charge in the two portions read next.
        // The excess charge's finance element is restricted as the rental is; its service element is not.
        if (const double charge = e.CHExcessCharge(); charge > 0) {
            const double restricted = FourDecimals(ratio);
            const double finance = FourDecimals(e.CHFinancePortion());
            const double qualifying = e.CHServicePortion() + restricted * finance;
            total += qualifying;
            // Both parts to four decimals, so that the sum a reader makes comes to the penny shown.
            const QString financeText = rt::Format(finance, QStringLiteral("0.0000"));
            const QString serviceText = rt::Format(e.CHServicePortion(), QStringLiteral("0.0000"));
            working.Line(
                QStringLiteral("Qualifying Excess Mileage charge (service + restricted finance): ") +
                serviceText + QStringLiteral(" + ") + RatioText(restricted) + QStringLiteral(" x ") +
                financeText + QStringLiteral(" = ") + rt::Format(qualifying, QStringLiteral("##,#0.00")) +
                QStringLiteral("; of the excess mileage charge of ") +
                rt::Format(charge, QStringLiteral("##,#0.00")) + QStringLiteral(", the service element ") +
                serviceText + QStringLiteral(" qualifies whole and the finance element ") + financeText +
                QStringLiteral(" at ") + RatioText(restricted) + QStringLiteral(", as the rental does"));
        }

        const float corpTax = e.Customer().EmCorpTax();
        relief = Relief(corpTax, total);
        e.Report().setCommCCEmployerTaxRelief(working.Closed(total, corpTax, relief));
    });
    return relief;
}

double ReliefFigures::BusinessTaxReliefCO() {
    double relief = 0;
    calc::BoxAndLeave(QStringLiteral("BusinessTaxReliefCO"), [&] {
        clsCalculations& e = E();
        ReliefWorking working;

        // Runs the year's mileage costs, so the private mileage cost below is this year's.
        double total = e.COEmployerNI();
        working.Line(QStringLiteral("Employer NI   "), e.COEmployerNI());
        if (e.OwnCarFuelScaleChargeCounts()) {
            const double scale = e.OwnCarFuelScaleCharge();
            total += scale;
            working.Line(QStringLiteral("VAT Scale charge   "), scale);
        }
        const double gross = e.TCGrossAnnual();
        total += gross;
        working.Line(QStringLiteral("Gross Cash Alternative   "), gross);
        const double businessFuel = e.BusinessCostEmployerCO();
        total += businessFuel;
        working.Line(QStringLiteral("Business Fuel   "), businessFuel);

        std::optional<calc::VatRate> vat;
        if (e.Customer().VatRegistered())
            vat = calc::SelectedYearVatRate(e.Vehicle());
        if (e.CusAssumptions().EROCPrivateActualCost()) {
            const double privateFuel = PrivateFuel(e, vat);
            total += privateFuel;
            working.Line(QStringLiteral("Private Fuel   "), privateFuel);
        }

        const float corpTax = e.Customer().EmCorpTax();
        relief = Relief(corpTax, total);
        e.Report().setCommCOEmployerTaxRelief(working.Closed(total, corpTax, relief));
    });
    return relief;
}

#include "model/PlanRules.h"

#include "core/Globals.h"
#include "core/TaxYearRates.h"
#include "runtime/db/Database.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/num/Format.h"
#include "runtime/num/Parse.h"

#include <algorithm>

namespace PlanRules {

int TextWidth(rt::db::Database& db, const QString& table, const QString& column) {
    const std::optional<rt::db::FieldDef> field = db.TableDefs(table).FieldByName(column);
    if (!field)
        rt::Raise(rt::db::errDbItemNotFound, QStringLiteral("Item not found in this collection."));
    return field->Size;
}

int32_t Co2Band(int32_t n) {
    if (n <= 0 || n > 1000)
        return 0;
    if (n <= 50)
        return 50;
    if (n <= 75)
        return 75;
    if (n <= 99)
        return 99;
    return std::min(n, core::rates::kHighestCo2Band);
}

const QString& CapitalContributionTooHighMessage() {
    static const QString text =
        QStringLiteral("The maximum allowed for Contribution to capital costs is £5,000 please amend");
    return text;
}

double CountedCapitalContribution(double contribution) {
    return contribution > kMaxCapitalContribution ? kMaxCapitalContribution : contribution;
}

const QString& PeriodTooLongMessage() {
    static const QString text = QStringLiteral(
        "The period review is restricted to 8 years in order to maintain the report's format.");
    return text;
}

bool OwnCarBusinessFuelChosen(bool statutoryRates, const QString& actualCost, float ratePerMile) {
    return statutoryRates || actualCost == QLatin1String("True") || actualCost == QLatin1String("False") ||
           double(ratePerMile) * 100.0 > 1.0;
}

const QString& OwnCarBusinessFuelMissingMessage() {
    static const QString text = QStringLiteral(
        "Please choose whether the employer pays the actual cost of business fuel in the employee's "
        "own car (Yes or No), or enter a mileage rate greater than 1p.");
    return text;
}

QDate FirstDayCovered() {
    return QDate(core::rates::kFirstYear, 4, 6);
}

QDate LastDayCovered() {
    return QDate(core::rates::kFirstYear + gMaxTaxYearID, 4, 5);
}

QDate LatestPeriodEnd(const QDate& start) {
    const int y = start.year();
    const int first = start > QDate(y, 4, 5) ? y : y - 1; // the year the start's tax year begins
    return QDate(first + kMaxPeriodTaxYears, 4, 5);
}

QDate EarliestPeriodStart(const QDate& end) {
    const int y = end.year();
    const int first = end > QDate(y, 4, 5) ? y : y - 1; // the year the end's tax year begins
    return QDate(first - (kMaxPeriodTaxYears - 1), 4, 6);
}

AdjustedPrices AdjustPrices(const CarPrices& p, double contribution) {
    return {p.listPrice + p.accessoriesBefore + p.accessoriesAfter - contribution,
            p.purchasePrice + p.accessoriesBeforePP + p.accessoriesAfterPP + p.laterAccessoriesVat -
                contribution};
}

double LaterAccessoriesVat(double vatRate, double accessoriesAfterPP, bool vatRegistered) {
    if (!vatRegistered)
        return 0;
    // In pence as shown: the totals add what the dialog shows.
    return rt::ParseNumber(
        rt::Format(-(vatRate / (vatRate + 1)) * accessoriesAfterPP, QStringLiteral("#,0.00")));
}

QDate PurchaseDate(const QDate& purchased, const QDate& registered, const QDate& registeredBefore) {
    if (purchased < registered || purchased == registeredBefore)
        return registered;
    return purchased;
}

QString BoughtBeforeThePeriodMessage(const QDate& bought, const QDate& start, const QDate& registered,
                                     bool newAtStart) {
    const QString from = start.toString(QStringLiteral("dd/MM/yyyy"));
    const QString asBought =
        newAtStart
            ? QStringLiteral("new on %1 at its full cost").arg(from)
            : QStringLiteral("second-hand on %1 at its full cost, first registered on %2, more than six "
                             "months before, so with no first-year allowance")
                  .arg(from, registered.toString(QStringLiteral("dd/MM/yyyy")));
    return QStringLiteral("The car was purchased on %1, before the period of review starts on %2, but "
                          "\"Purchased prior to the start of the period of review\" is No.\n\n"
                          "No: the car is costed as bought %3; its depreciation and capital allowances start "
                          "then.\n"
                          "Yes: it is costed as a pre-existing company car, from its values on %2 worked "
                          "out from its purchase on %1.")
        .arg(bought.toString(QStringLiteral("dd/MM/yyyy")), from, asBought);
}

QString EndBeforeStartMessage(const QDate& start, const QDate& end) {
    return QStringLiteral("The period of review ends on %2, before it starts on %1. Please change the From "
                          "or To date: a report is refused until the period ends on or after its start.")
        .arg(start.toString(QStringLiteral("dd/MM/yyyy")), end.toString(QStringLiteral("dd/MM/yyyy")));
}

} // namespace PlanRules

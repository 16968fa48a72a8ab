#pragma once

#include <QDate>
#include <QString>

#include <cstdint>

namespace rt::db {
class Database;
}

// Rules on what a plan may hold and how its prices add up, shared by the plan window, the prices dialog,
// the checks before a report and the engine.
namespace PlanRules {

// --- stored texts --------------------------------------------------------------------------------------

// The width of a plan table's text column as the open plan file declares it (the schema of a new file, the
// upgrade of an older one): the one home of every limit that keeps a save from failing on a long text.
// 0 for a column declared without a width, which takes any length. Raises 3265 for a column the table lacks.
int TextWidth(rt::db::Database& db, const QString& table, const QString& column);

// --- CO2 -------------------------------------------------------------------------------------------------

// The figure the engine's benefit and duty rules use for an entered CO2 emission (g/km).
int32_t Co2Band(int32_t gramsPerKm);

// --- the employee's capital contribution ---------------------------------------------------------------

constexpr double kMaxCapitalContribution = 5000;
const QString& CapitalContributionTooHighMessage();
// The part of a contribution that counts: at most the limit.
double CountedCapitalContribution(double contribution);

// --- expected residual value ----------------------------------------------------------------------------

constexpr double kMaxResidualValue = 80000;

// --- period of review -----------------------------------------------------------------------------------

// The first and last days of the tax years the program holds: 06/04/2001 to the end of the database's last.
QDate FirstDayCovered();
QDate LastDayCovered();
// A period of review spans at most eight tax years.
constexpr int kMaxPeriodTaxYears = 8;
const QString& PeriodTooLongMessage();
// The end of the last tax year a period starting on start may reach.
QDate LatestPeriodEnd(const QDate& start);
// The start of the first tax year a period ending on end may reach back to.
QDate EarliestPeriodStart(const QDate& end);
// A period ending before it starts: names both dates and asks for one to change.
QString EndBeforeStartMessage(const QDate& start, const QDate& end);

// --- the car's purchase date ---------------------------------------------------------------------------

// A car is not bought before it is registered. A purchase date still at the registration date it was
// last given (or never chosen) is no choice of the user's: it moves with the registration date.
QDate PurchaseDate(const QDate& purchased, const QDate& registered, const QDate& registeredBefore);
// A car bought before the period starts yet marked as not owned before it: what each answer means. No
// costs it as bought on the period's first day: new, or, when it is no longer new then (`newAtStart`
// false), second-hand since its registration, with no first-year allowance.
QString BoughtBeforeThePeriodMessage(const QDate& bought, const QDate& start, const QDate& registered,
                                     bool newAtStart);

// --- the own car's business fuel ------------------------------------------------------------------------

// The employer's payment for business fuel in the employee's own car is chosen: the statutory rates, actual
// costs (Yes or No), or a rate a mile above 1p. A plan holding none would cost the business miles at nothing.
bool OwnCarBusinessFuelChosen(bool statutoryRates, const QString& actualCost, float ratePerMile);
const QString& OwnCarBusinessFuelMissingMessage();

// --- prices including accessories -----------------------------------------------------------------------

struct CarPrices {
    double listPrice = 0;
    double accessoriesBefore = 0;
    double accessoriesAfter = 0;
    double purchasePrice = 0;
    double accessoriesBeforePP = 0;
    double accessoriesAfterPP = 0;
    double laterAccessoriesVat = 0; // the VAT reclaimed on them, as a negative amount
};

struct AdjustedPrices {
    double list = 0;
    double purchase = 0;
};

// The list and purchase totals net of the employee's contribution (taken as given: callers cap it).
AdjustedPrices AdjustPrices(const CarPrices& prices, double contribution);

// The VAT a VAT-registered firm reclaims on accessories bought after the car, at vatRate (0.2 for 20%),
// as a negative amount in whole pence; nothing when the firm is not registered.
double LaterAccessoriesVat(double vatRate, double accessoriesAfterPP, bool vatRegistered);

} // namespace PlanRules

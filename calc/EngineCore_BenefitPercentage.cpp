// The car-benefit percentage of the selected tax year: the 2001/02 mileage rules, the engine-size rules for
// a car without a usable CO2 figure, and the CO2 table tblPostBenefit from 2002/03 on.

#include "calc/EngineCore.h"

#include "core/PlanDatabase.h"
#include "model/clsCusAssumptions.h"
#include "model/clsVehicle.h"
#include "runtime/db/Database.h"

#include <QDate>
#include <QVariant>

#include <optional>

namespace {

using rt::db::RecordsetType;

const QDate kCo2RulesStart(1998, 1, 1); // cars registered earlier have no CO2 rating for benefit
constexpr int32_t kHighestBand = 265;
constexpr double kNoRulePercent = 37;
constexpr int32_t kZeroRateStart = 2010; // the first tax year whose table has a row at 0 g/km

// The single value of a one-row aggregate query, empty when it is Null.
std::optional<int32_t> ScalarLong(rt::db::Database& db, const QString& sql, const QVariantList& params) {
    auto rs = db.OpenRecordset(sql, RecordsetType::Snapshot, params);
    const rt::db::Field& field = rs->FieldAt(0);
    if (field.IsNull())
        return std::nullopt;
    return field.AsLong();
}

// 2001/02: by business miles, a quarter less for a car of four years or more.
double MileagePercent(int32_t businessMiles, int32_t ageDays) {
    double percent = 0;
    if (businessMiles < 2500)
        percent = 35;
    else if (businessMiles < 18000)
        percent = 25;
    else
        percent = 15;
    return ageDays >= 1460 ? percent * 0.75 : percent;
}

// Engine-size band of a car without a usable CO2 figure; empty for a negative size.
std::optional<double> EngineSizePercent(int16_t cc, double small, double medium) {
    if (cc < 0)
        return std::nullopt;
    if (cc == 0)
        return kNoRulePercent;
    if (cc <= 1400)
        return small;
    if (cc <= 2000)
        return medium;
    return kNoRulePercent;
}

} // namespace

void EngineCore::DeterminePercentageCharge() {
    try {
        clsVehicle& car = Vehicle();
        const int32_t year = car.FromTaxYear();
        int32_t co2 = car.CO2Emission();
        const QString fuel = car.Fuel();
        const int32_t businessMiles = CusAssumptions().BusinessMiles();
        const int16_t cc = car.CubicCapacity();

        {
            auto db = core::OpenPlanDatabase();
            const std::optional<int32_t> highest = ScalarLong(
                *db, QStringLiteral("SELECT MAX(Co2) FROM tblPostBenefit WHERE YearStart = ?"), {year});
            if (highest && co2 > *highest)
                co2 = *highest;
        }

        if (car.RegDate() < kCo2RulesStart)
            co2 = 0;

        if (year == 2001) {
            setPercentageCharge(MileagePercent(businessMiles, car.AgeDays()));
            return;
        }
        if (year < 2001)
            return;

        if (co2 == 0) {
            std::optional<double> percent;
            if (car.RegDate() < kCo2RulesStart) {
                percent = EngineSizePercent(cc, 18, 29);
            } else if (car.NoApprovedCo2() && car.NoCC()) {
                percent = kNoRulePercent;
            } else if (car.NoApprovedCo2()) {
                if (cc == 0)
                    percent = kNoRulePercent;
                else if (fuel == QLatin1String("Petrol"))
                    percent = EngineSizePercent(cc, 18, 29);
                else if (fuel == QLatin1String("Diesel"))
                    percent = EngineSizePercent(cc, 21, 32);
            } else if (year >= kZeroRateStart) {
                percent = GetCarBenefitScaleCharge(0);
            }
            if (percent)
                setPercentageCharge(*percent);
            return;
        }

        if (co2 < 1 || co2 > kHighestBand) {
            setPercentageCharge(kNoRulePercent);
            return;
        }

        // 2008/09 to 2011/12: the 10 % band is for an entered figure of 120 g/km or less, not rounded
        // down; 121 to 124 g/km are on the normal scale. From 2010/11, when 0 g/km got a rate of its own,
        // the entered figure is banded before the table is read, so that no figure above 0 reads it.
        const int32_t actual = car.CO2EmissionActual();
        if (year >= 2008 && year <= 2011 && co2 >= 120 && co2 < 125 && actual > 120)
            co2 = 125;
        if (year >= kZeroRateStart && year <= 2019) {
            if (actual <= 50)
                co2 = 50;
            else if (actual <= 75)
                co2 = 75;
            else if (actual <= 94)
                co2 = 94;
            else if (actual <= 99)
                co2 = 99;
        } else if (year >= 2020) {
            // The row at 1 g/km holds 1-50 g/km.
            if (actual <= 50)
                co2 = 1;
            else if (actual <= 99)
                co2 = actual < 55 ? 51 : actual / 5 * 5;
        }
        setPercentageCharge(GetCarBenefitScaleCharge(co2));
    } catch (const rt::RuntimeError& e) {
        calc::ShowPropertyError(QStringLiteral("DeterminePercentageCharge"), e);
    }
}

int32_t EngineCore::GetCarBenefitScaleCharge(int32_t iCo2) {
    const int32_t year = Vehicle().FromTaxYear();
    const bool petrol = Vehicle().Fuel() == QLatin1String("Petrol");
    const QString rateColumn = petrol ? QStringLiteral("TaxPetrol") : QStringLiteral("TaxDiesel");

    auto db = core::OpenPlanDatabase();
    // Years past the table use its last year, one point more for each year beyond it.
    const std::optional<int32_t> lastTableYear =
        ScalarLong(*db, QStringLiteral("SELECT MAX(YearStart) FROM tblPostBenefit"), {});
    const int32_t tableYear = lastTableYear && year > *lastTableYear ? *lastTableYear : year;

    auto lowest = db->OpenRecordset(QStringLiteral("SELECT MIN(Co2) FROM tblPostBenefit WHERE YearStart = ?"),
                                    RecordsetType::Snapshot, {tableYear});
    const int16_t lowestBand = lowest->FieldAt(0).AsInteger(); // a year without rows raises 94
    lowest.reset();

    int32_t result = 0;
    if (iCo2 >= 1 && iCo2 < lowestBand) {
        auto rs = db->OpenRecordset(QStringLiteral("SELECT MIN(") + rateColumn +
                                        QStringLiteral(") FROM tblPostBenefit WHERE YearStart = ?"),
                                    RecordsetType::Snapshot, {tableYear});
        result = rs->FieldAt(0).AsLong();
    } else if (iCo2 < lowestBand || iCo2 > kHighestBand) {
        result = static_cast<int32_t>(kNoRulePercent);
    } else {
        const std::optional<int32_t> highest = ScalarLong(
            *db, QStringLiteral("SELECT MAX(Co2) FROM tblPostBenefit WHERE YearStart = ?"), {tableYear});
        if (highest && iCo2 > *highest)
            iCo2 = *highest;
        auto rs = db->OpenRecordset(QStringLiteral("SELECT YearStart, CO2, TaxPetrol, TaxDiesel FROM "
                                                   "tblPostBenefit WHERE YearStart = ? AND Co2 <= ? "
                                                   "ORDER BY Co2 DESC"),
                                    RecordsetType::Snapshot, {tableYear, iCo2});
        if (!rs->AtEOF())
            result = rs->Fields(rateColumn).AsLong();
    }
    if (tableYear < year)
        result += year - tableYear;
    return result;
}

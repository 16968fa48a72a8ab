#include "core/BenefitTable.h"

#include "core/TaxYearRates.h"
#include "runtime/db/Database.h"

#include <QVariant>

#include <optional>

namespace core {

namespace {

using rt::db::RecordsetType;

// The single value of a one-row aggregate query, empty when it is Null.
std::optional<int32_t> ScalarLong(rt::db::Database& db, const QString& sql, const QVariantList& params) {
    auto rs = db.OpenRecordset(sql, RecordsetType::Snapshot, params);
    const rt::db::Field& field = rs->FieldAt(0);
    if (field.IsNull())
        return std::nullopt;
    return field.AsLong();
}

} // namespace

std::optional<int32_t> HighestBand(rt::db::Database& db, int32_t year) {
    return ScalarLong(db, QStringLiteral("SELECT MAX(Co2) FROM tblPostBenefit WHERE YearStart = ?"), {year});
}

int32_t BandedCo2(int32_t year, int32_t co2, int32_t actual) {
    using core::rates::LowBands;
    const core::rates::TaxYearRecord& rates = core::rates::RatesOf(year);
    // The 10 % band is for an entered figure of 120 g/km or less, not rounded down; 121 to 124 g/km are on
    // the normal scale. Where the low bands have rows of their own, the entered figure is banded before the
    // table is read, so that no figure above 0 reads the row at 0.
    if (rates.exactTenPercent && co2 >= 120 && co2 < 125 && actual > 120)
        co2 = 125;
    if (rates.lowBands == LowBands::FiftySeventyFive9499) {
        if (actual <= 50)
            co2 = 50;
        else if (actual <= 75)
            co2 = 75;
        else if (actual <= 94)
            co2 = 94;
        else if (actual <= 99)
            co2 = 99;
    } else if (rates.lowBands == LowBands::OneToFiftyThenByFives) {
        // The row at 1 g/km holds 1-50 g/km.
        if (actual <= 50)
            co2 = 1;
        else if (actual <= 99)
            co2 = actual < 55 ? 51 : actual / 5 * 5;
    }
    return co2;
}

int32_t BenefitTablePercentage(rt::db::Database& db, int32_t year, bool petrol, int32_t co2) {
    const QString rateColumn = petrol ? QStringLiteral("TaxPetrol") : QStringLiteral("TaxDiesel");

    // A year without a record is refused, never guessed from the years before it.
    const int32_t topRate = core::rates::RatesOf(year).benefitTopRate;

    auto lowest = db.OpenRecordset(QStringLiteral("SELECT MIN(Co2) FROM tblPostBenefit WHERE YearStart = ?"),
                                   RecordsetType::Snapshot, {year});
    const int16_t lowestBand = lowest->FieldAt(0).AsInteger(); // a year without rows raises 94
    lowest.reset();

    int32_t result = 0;
    if (co2 >= 1 && co2 < lowestBand) {
        auto rs = db.OpenRecordset(QStringLiteral("SELECT MIN(") + rateColumn +
                                       QStringLiteral(") FROM tblPostBenefit WHERE YearStart = ?"),
                                   RecordsetType::Snapshot, {year});
        result = rs->FieldAt(0).AsLong();
    } else if (co2 < lowestBand || co2 > core::rates::kHighestCo2Band) {
        result = topRate;
    } else {
        const std::optional<int32_t> highest = HighestBand(db, year);
        if (highest && co2 > *highest)
            co2 = *highest;
        auto rs = db.OpenRecordset(QStringLiteral("SELECT YearStart, CO2, TaxPetrol, TaxDiesel FROM "
                                                  "tblPostBenefit WHERE YearStart = ? AND Co2 <= ? "
                                                  "ORDER BY Co2 DESC"),
                                   RecordsetType::Snapshot, {year, co2});
        if (!rs->AtEOF())
            result = rs->Fields(rateColumn).AsLong();
    }
    return result;
}

} // namespace core

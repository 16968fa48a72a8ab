#include "core/BenefitSeeding.h"

#include "core/StandardDAOFunctions.h"
#include "core/TaxYearRates.h"
#include "runtime/db/Database.h"

#include <QVariantList>

#include <algorithm>
#include <array>
#include <optional>
#include <span>
#include <vector>

namespace core {

namespace {

using rt::db::Database;
using rt::db::RecordsetType;

// A row at 0 g/km for the car that cannot emit CO2 alone: such a car is never a diesel, so its diesel
// percentage is its petrol one.
constexpr bool kZeroEmission = true;

// One line of a yearly table: a single row, or a run of rows 5 g/km apart whose row number rises
// by one from row to row. The petrol percentage given as a range rises by one as well; one given as
// a single value holds it on every row of the run. The diesel percentage is the year's rule.
struct BandLine {
    int16_t idFrom, idTo, year, co2From, co2To, petrolFrom, petrolTo;
    bool zeroEmission = false;

    constexpr int Rows() const { return (co2To - co2From) / 5 + 1; }
    constexpr bool Consistent() const {
        const auto rises = [&](int from, int to) { return from == to || to - from == Rows() - 1; };
        return (co2To - co2From) % 5 == 0 && co2To >= co2From && idTo - idFrom == Rows() - 1 &&
               rises(petrolFrom, petrolTo) && (!zeroEmission || co2To == 0);
    }
};

struct BenefitRow {
    int16_t yearId, year, co2, petrol, diesel;
};

template <std::size_t N> constexpr bool AllConsistent(const std::array<BandLine, N>& lines) {
    return std::all_of(lines.begin(), lines.end(), [](const BandLine& l) { return l.Consistent(); });
}

// clang-format off
//                                  ids          year  CO2 g/km   petrol %
constexpr std::array<BandLine, 8> kTable2012{{
    {440, 441, 2008, 125, 130, 15, 15},
    {540, 541, 2009, 125, 130, 15, 15},
    {640, 641, 2010, 125, 130, 15, 15},
    {801, 801, 2012, 99, 99, 10, 10},
    {802, 823, 2012, 100, 205, 11, 32},
    {824, 824, 2012, 210, 210, 33, 33},
    {825, 825, 2012, 215, 215, 34, 34},
    {826, 830, 2012, 220, 240, 35, 35},
}};

constexpr std::array<BandLine, 27> kTable2013{{
    {1213, 1213, 2010, 0, 0, 0, 0, kZeroEmission},
    {1002, 1002, 2010, 50, 50, 5, 5},
    {636, 636, 2010, 75, 75, 5, 5},
    {1003, 1003, 2010, 94, 94, 10, 10},
    {637, 637, 2010, 99, 99, 10, 10},
    {638, 641, 2010, 100, 115, 10, 10},
    {1214, 1214, 2011, 0, 0, 0, 0, kZeroEmission},
    {1004, 1004, 2011, 50, 50, 5, 5},
    {736, 736, 2011, 75, 75, 5, 5},
    {1005, 1005, 2011, 94, 94, 10, 10},
    {737, 737, 2011, 99, 99, 10, 10},
    {738, 741, 2011, 100, 115, 10, 10},
    {799, 799, 2012, 0, 0, 0, 0, kZeroEmission},
    {1006, 1006, 2012, 50, 50, 5, 5},
    {800, 800, 2012, 75, 75, 5, 5},
    {1007, 1007, 2012, 94, 94, 10, 10},
    {900, 900, 2013, 0, 0, 0, 0, kZeroEmission},
    {1008, 1008, 2013, 50, 50, 5, 5},
    {901, 901, 2013, 75, 75, 5, 5},
    {902, 902, 2013, 94, 94, 10, 10},
    {903, 903, 2013, 95, 95, 11, 11},
    {904, 904, 2013, 99, 99, 11, 11},
    {905, 925, 2013, 100, 200, 12, 32},
    {926, 926, 2013, 205, 205, 33, 33},
    {927, 927, 2013, 210, 210, 34, 34},
    {928, 928, 2013, 215, 215, 35, 35},
    {929, 933, 2013, 220, 240, 35, 35},
}};

constexpr std::array<BandLine, 20> kTable2014To2015{{
    {934, 934, 2014, 0, 0, 0, 0, kZeroEmission},
    {1009, 1009, 2014, 50, 50, 5, 5},
    {935, 935, 2014, 75, 75, 5, 5},
    {936, 936, 2014, 94, 94, 11, 11},
    {937, 937, 2014, 95, 95, 12, 12},
    {938, 938, 2014, 99, 99, 12, 12},
    {939, 958, 2014, 100, 195, 13, 32},
    {959, 959, 2014, 200, 200, 33, 33},
    {960, 960, 2014, 205, 205, 34, 34},
    {961, 967, 2014, 210, 240, 35, 35},
    {968, 968, 2015, 0, 0, 5, 5},
    {1010, 1010, 2015, 50, 50, 5, 5},
    {969, 969, 2015, 75, 75, 9, 9},
    {970, 970, 2015, 94, 94, 13, 13},
    {971, 971, 2015, 95, 95, 14, 14},
    {972, 972, 2015, 99, 99, 14, 14},
    {973, 992, 2015, 100, 195, 15, 34},
    {993, 993, 2015, 200, 200, 35, 35},
    {994, 994, 2015, 205, 205, 36, 36},
    {995, 1001, 2015, 210, 240, 37, 37},
}};

constexpr std::array<BandLine, 9> kTable2016{{
    {1011, 1011, 2016, 0, 0, 7, 7},
    {1012, 1012, 2016, 50, 50, 7, 7},
    {1013, 1013, 2016, 75, 75, 11, 11},
    {1014, 1014, 2016, 94, 94, 15, 15},
    {1015, 1015, 2016, 99, 99, 16, 16},
    {1016, 1033, 2016, 100, 185, 17, 34},
    {1034, 1034, 2016, 190, 190, 35, 35},
    {1035, 1035, 2016, 195, 195, 36, 36},
    {1036, 1044, 2016, 200, 240, 37, 37},
}};

constexpr std::array<BandLine, 9> kTable2017{{
    {1045, 1045, 2017, 0, 0, 9, 9},
    {1046, 1046, 2017, 50, 50, 9, 9},
    {1047, 1047, 2017, 75, 75, 13, 13},
    {1048, 1048, 2017, 94, 94, 17, 17},
    {1049, 1049, 2017, 99, 99, 18, 18},
    {1050, 1065, 2017, 100, 175, 19, 34},
    {1066, 1066, 2017, 180, 180, 35, 35},
    {1067, 1067, 2017, 185, 185, 36, 36},
    {1068, 1078, 2017, 190, 240, 37, 37},
}};

// From 2018/19 a diesel carries 4 %, to the top rate. The 51-75 g/km band ends at 75: its next band starts
// at 76.
constexpr std::array<BandLine, 9> kTable2018{{
    {1077, 1077, 2018, 0, 0, 13, 13},
    {1078, 1078, 2018, 51, 51, 16, 16},
    {1079, 1079, 2018, 76, 76, 19, 19},
    {1080, 1080, 2018, 95, 95, 20, 20},
    {1081, 1093, 2018, 100, 160, 21, 33},
    {1094, 1094, 2018, 165, 165, 34, 34},
    {1095, 1095, 2018, 170, 170, 35, 35},
    {1096, 1096, 2018, 175, 175, 36, 36},
    {1097, 1107, 2018, 180, 230, 37, 37},
}};

constexpr std::array<BandLine, 9> kTable2019{{
    {1108, 1108, 2019, 0, 0, 16, 16},
    {1109, 1109, 2019, 51, 51, 19, 19},
    {1110, 1110, 2019, 76, 76, 22, 22},
    {1111, 1111, 2019, 95, 95, 23, 23},
    {1112, 1121, 2019, 100, 145, 24, 33},
    {1122, 1122, 2019, 150, 150, 34, 34},
    {1123, 1123, 2019, 155, 155, 35, 35},
    {1124, 1124, 2019, 160, 160, 36, 36},
    {1125, 1138, 2019, 165, 230, 37, 37},
}};

// 2020/21 and 2021/22 for a car first registered before 6 April 2020: 0 g/km has its own rate; the row at
// 1 g/km holds 1-50 g/km at its lowest rate (an electric range of 130 miles or more).
constexpr std::array<BandLine, 8> kTable2020{{
    {1139, 1139, 2020, 0, 0, 0, 0, kZeroEmission},
    {1215, 1215, 2020, 1, 1, 2, 2},
    {1140, 1140, 2020, 51, 51, 15, 15},
    {1141, 1158, 2020, 55, 140, 16, 33},
    {1159, 1159, 2020, 145, 145, 34, 34},
    {1160, 1160, 2020, 150, 150, 35, 35},
    {1161, 1161, 2020, 155, 155, 36, 36},
    {1162, 1176, 2020, 160, 230, 37, 37},
}};

constexpr std::array<BandLine, 8> kTable2021{{
    {1175, 1175, 2021, 0, 0, 1, 1, kZeroEmission},
    {1216, 1216, 2021, 1, 1, 2, 2},
    {1176, 1176, 2021, 51, 51, 15, 15},
    {1177, 1194, 2021, 55, 140, 16, 33},
    {1195, 1195, 2021, 145, 145, 34, 34},
    {1196, 1196, 2021, 150, 150, 35, 35},
    {1197, 1197, 2021, 155, 155, 36, 36},
    {1198, 1212, 2021, 160, 230, 37, 37},
}};
// clang-format on

static_assert(AllConsistent(kTable2012) && AllConsistent(kTable2013) && AllConsistent(kTable2014To2015) &&
              AllConsistent(kTable2016) && AllConsistent(kTable2017) && AllConsistent(kTable2018) &&
              AllConsistent(kTable2019) && AllConsistent(kTable2020) && AllConsistent(kTable2021));

std::vector<BenefitRow> Expand(std::span<const BandLine> lines, std::optional<int16_t> onlyYear = {}) {
    std::vector<BenefitRow> rows;
    for (const BandLine& l : lines) {
        if (onlyYear && l.year != *onlyYear)
            continue;
        for (int k = 0; k < l.Rows(); ++k) {
            const auto petrol = int16_t(l.petrolFrom == l.petrolTo ? l.petrolFrom : l.petrolFrom + k);
            const int16_t diesel = l.zeroEmission ? petrol : rates::DieselPercent(l.year, petrol);
            rows.push_back({int16_t(l.idFrom + k), l.year, int16_t(l.co2From + 5 * k), petrol, diesel});
        }
    }
    return rows;
}

// The rows of one year of a table with the given row numbers, in the table's order.
std::vector<BenefitRow> Pick(std::span<const BandLine> lines, int16_t year, std::span<const int16_t> ids) {
    std::vector<BenefitRow> rows = Expand(lines, year);
    std::erase_if(
        rows, [&](const BenefitRow& r) { return std::find(ids.begin(), ids.end(), r.yearId) == ids.end(); });
    return rows;
}

enum class FindBy { Band, RowNumber };

void Upsert(Database& db, const BenefitRow& r, FindBy by) {
    const QString sql = by == FindBy::Band
                            ? QStringLiteral("SELECT * FROM tblPostBenefit WHERE YearStart = ? AND "
                                             "YearEnd = ? AND Co2 = ?")
                            : QStringLiteral("SELECT * FROM tblPostBenefit WHERE YearStart = ? AND "
                                             "YearEnd = ? AND YearID = ?");
    auto rs = db.OpenRecordset(sql, RecordsetType::Dynaset,
                               {r.year, r.year + 1, by == FindBy::Band ? r.co2 : r.yearId});
    if (rs->AtEOF()) {
        rs->AddNew();
        rs->Fields(QStringLiteral("YearID")).SetValue(r.yearId);
        rs->Fields(QStringLiteral("YearStart")).SetValue(r.year);
        rs->Fields(QStringLiteral("YearEnd")).SetValue(r.year + 1);
        rs->Fields(QStringLiteral("Co2")).SetValue(r.co2);
    } else {
        rs->Edit();
        if (by == FindBy::RowNumber)
            rs->Fields(QStringLiteral("Co2")).SetValue(r.co2);
    }
    rs->Fields(QStringLiteral("TaxPetrol")).SetValue(r.petrol);
    rs->Fields(QStringLiteral("TaxDiesel")).SetValue(r.diesel);
    rs->Update();
}

void SaveRows(Database& db, const std::vector<BenefitRow>& rows, FindBy by = FindBy::Band) {
    for (const BenefitRow& r : rows)
        Upsert(db, r, by);
}

bool YearHasRows(Database& db, int16_t year) {
    auto rs = db.OpenRecordset(QStringLiteral("SELECT Count(*) FROM tblPostBenefit WHERE YearStart = ?"),
                               RecordsetType::ForwardOnly, {year});
    return rs->FieldAt(0).AsLong() > 0;
}

void SeedYearWhenMissing(Database& db, std::span<const BandLine> table, int16_t year) {
    if (!YearHasRows(db, year))
        SaveRows(db, Expand(table, year));
}

// Rows of one table written again with the values they should already hold, when their year has rows.
struct TopUp {
    std::span<const BandLine> table;
    int16_t year;
    std::span<const int16_t> ids;
};

void TopUpYears(Database& db, std::span<const TopUp> topUps) {
    for (const TopUp& t : topUps)
        if (YearHasRows(db, t.year))
            SaveRows(db, Pick(t.table, t.year, t.ids));
}

// YearID, YearEnd, Co2, TaxPetrol, TaxDiesel as stored, Null as nullopt.
using StoredRow = std::array<std::optional<int32_t>, 5>;

bool YearHoldsExactly(Database& db, int16_t year, const std::vector<BenefitRow>& wanted) {
    std::vector<StoredRow> want, have;
    for (const BenefitRow& r : wanted)
        want.push_back({r.yearId, r.year + 1, r.co2, r.petrol, r.diesel});
    auto rs = db.OpenRecordset(
        QStringLiteral("SELECT YearID, YearEnd, Co2, TaxPetrol, TaxDiesel FROM tblPostBenefit "
                       "WHERE YearStart = ?"),
        RecordsetType::Snapshot, {year});
    for (; !rs->AtEOF(); rs->MoveNext()) {
        StoredRow& s = have.emplace_back();
        for (int i = 0; i < int(s.size()); ++i) {
            const rt::db::Field& f = rs->FieldAt(i);
            if (!f.IsNull())
                s[i] = f.AsLong();
        }
    }
    std::sort(want.begin(), want.end());
    std::sort(have.begin(), have.end());
    return want == have;
}

// The year holds exactly its table afterwards. A year already in that state is not touched, so
// that a run over an up-to-date database changes nothing.
void RewriteYear(Database& db, std::span<const BandLine> table, int16_t year) {
    const std::vector<BenefitRow> wanted = Expand(table, year);
    if (YearHoldsExactly(db, year, wanted))
        return;
    if (YearHasRows(db, year))
        db.Execute(QStringLiteral("DELETE FROM tblPostBenefit WHERE YearStart = ?"), {year});
    SaveRows(db, wanted);
}

} // namespace

void SaveBenefitRow(Database& db, int16_t yearId, int16_t yearStart, int16_t co2, int16_t taxPetrol,
                    int16_t taxDiesel) {
    Upsert(db, {yearId, yearStart, co2, taxPetrol, taxDiesel}, FindBy::Band);
}

void SaveBenefitRowById(Database& db, int16_t yearId, int16_t yearStart, int16_t co2, int16_t taxPetrol,
                        int16_t taxDiesel) {
    Upsert(db, {yearId, yearStart, co2, taxPetrol, taxDiesel}, FindBy::RowNumber);
}

void CopyBenefitYear(Database& db, int16_t yearStart, int16_t offset) {
    if (YearHasRows(db, yearStart))
        return;
    // The 120 g/km band stayed put while the others moved down year by year.
    db.Execute(
        QStringLiteral("INSERT INTO tblPostBenefit (YearID, YearStart, YearEnd, Co2, TaxPetrol, TaxDiesel) "
                       "SELECT YearID + 100, YearStart + 1, YearEnd + 1, "
                       "CASE WHEN Co2 = 120 THEN Co2 ELSE Co2 + ? END, TaxPetrol, TaxDiesel "
                       "FROM tblPostBenefit WHERE YearStart = ? ORDER BY rowid"),
        {offset, yearStart - 1});
}

void SeedBenefit2012(Database& db) {
    if (!YearHasRows(db, 2012))
        SaveRows(db, Expand(kTable2012));
}

void SeedBenefit2013(Database& db) {
    if (!YearHasRows(db, 2013))
        SaveRows(db, Expand(kTable2013));
    static constexpr int16_t k2010[] = {1213, 1002, 1003}, k2011[] = {1214, 1004, 1005},
                             k2012[] = {1006, 1007};
    static constexpr TopUp kLowBands[] = {
        {kTable2013, 2010, k2010}, {kTable2013, 2011, k2011}, {kTable2013, 2012, k2012}};
    TopUpYears(db, kLowBands);
}

void SeedBenefit2014To2015(Database& db) {
    SeedYearWhenMissing(db, kTable2014To2015, 2014);
    SeedYearWhenMissing(db, kTable2014To2015, 2015);
}

void SeedBenefit2016(Database& db) {
    static constexpr int16_t k2013[] = {1008, 903, 926, 927, 928};
    static constexpr int16_t k2014[] = {1009, 935, 936, 937};
    static constexpr int16_t k2015[] = {968, 1010, 969, 970, 971};
    static constexpr TopUp kEarlierBands[] = {
        {kTable2013, 2013, k2013}, {kTable2014To2015, 2014, k2014}, {kTable2014To2015, 2015, k2015}};
    TopUpYears(db, kEarlierBands);
    SaveRows(db, Expand(kTable2016));
}

void SeedBenefit2017(Database& db) {
    SaveRows(db, Expand(kTable2017));
}

void SeedBenefit2018(Database& db) {
    RewriteYear(db, kTable2018, 2018);
}

void SeedBenefit2019(Database& db) {
    RewriteYear(db, kTable2019, 2019);
}

void SeedBenefit2020(Database& db) {
    RewriteYear(db, kTable2020, 2020);
}

void SeedBenefit2021(Database& db) {
    RewriteYear(db, kTable2021, 2021);
}

void FixBenefit2013(Database& db) {
    auto rs = db.OpenRecordset(
        QStringLiteral("SELECT Count(*) FROM tblPostBenefit WHERE YearStart = 2013 AND Co2 = 94"),
        RecordsetType::ForwardOnly);
    if (rs->FieldAt(0).AsLong() != 0)
        return;
    std::vector<BenefitRow> rows = Expand(kTable2013, 2013);
    std::erase_if(rows, [](const BenefitRow& r) { return r.yearId < 902 || r.yearId > 933; });
    SaveRows(db, rows, FindBy::RowNumber);
}

void RestoreLowBands2010(Database& db) {
    // Older releases keep their steps' markers in tblSystem.Spare1: the release that rewrote these rows to
    // 10 % does so again whenever Spare1 lacks its "LowBands2010", and the release before this one left
    // "LowBands2010Restored" there in its place. This step keeps its own marker in a column no older
    // release reads or writes, and gives Spare1 back to the older step.
    static const QString kOwnMarker = QStringLiteral("LowBandsRestored");
    static const QString kOlderMarker = QStringLiteral("LowBands2010");
    static const QString kReplacedMarker = QStringLiteral("LowBands2010Restored");
    StandardDAOFunctions::AddFieldWithDefault(db, QStringLiteral("tblSystem"), kOwnMarker, rt::db::dbBoolean,
                                              QVariant(), true);
    auto system =
        db.OpenRecordset(QStringLiteral("SELECT Spare1, ") + kOwnMarker + QStringLiteral(" FROM tblSystem"));
    system->MoveFirst();
    const rt::db::Field& spare1 = system->Fields(QStringLiteral("Spare1"));
    const rt::db::Field& own = system->Fields(kOwnMarker);
    const bool restored = !own.IsNull() && own.AsBool();
    // Any other text in Spare1 is no release's of ours and stays.
    const bool olderMarkerGone = spare1.IsNull() || spare1.AsString() == kReplacedMarker;
    if (restored && !olderMarkerGone)
        return;
    if (!restored) // the row at 0 g/km is the zero-emission car's 0 %
        db.Execute(
            QStringLiteral("UPDATE tblPostBenefit SET TaxPetrol = 5, TaxDiesel = 8 WHERE YearStart IN "
                           "(2010, 2011) AND Co2 BETWEEN 1 AND 75 AND (TaxPetrol <> 5 OR TaxDiesel <> 8)"));
    system->Edit();
    if (olderMarkerGone)
        system->Fields(QStringLiteral("Spare1")).SetValue(kOlderMarker);
    system->Fields(kOwnMarker).SetValue(true);
    system->Update();
}

} // namespace core

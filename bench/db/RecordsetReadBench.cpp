#include "core/PlanDatabase.h"
#include "runtime/db/Database.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <optional>
#include <stdexcept>

// The engine reads small lookup tables of the plan database again on every figure: each read is a
// short-lived open of the shared handle and a few one-row queries by bound parameter.

namespace {

using rt::db::Database;
using rt::db::RecordsetType;

const QString kPassword = QString::fromLatin1(core::kDefaultDatabasePassword);

// A keyed file with a benefit-like table: 30 bands for each of 20 years, and a one-row settings table.
struct LookupFile {
    QTemporaryDir dir;
    QString path;
    LookupFile() {
        if (!dir.isValid())
            throw std::runtime_error("no temporary folder");
        path = dir.filePath(QStringLiteral("tvn.mdb"));
        auto db = Database::Create(path, kPassword);
        db->ExecuteScript(QStringLiteral(
            "CREATE TABLE tblBands (BandID INTEGER PRIMARY KEY AUTOINCREMENT, YearStart LONG, Co2 LONG, "
            "TaxPetrol LONG, TaxDiesel LONG, Label TEXT(50));"
            "CREATE TABLE tblRates (RateID INTEGER PRIMARY KEY AUTOINCREMENT, Petrol DOUBLE, Diesel DOUBLE, "
            "Vat SINGLE, Active YESNO, Since DATETIME, Notes MEMO);"));
        db->BeginTrans();
        for (int year = 2002; year < 2022; ++year) {
            for (int band = 0; band < 30; ++band)
                db->Execute(
                    QStringLiteral("INSERT INTO tblBands (YearStart, Co2, TaxPetrol, TaxDiesel, Label) "
                                   "VALUES (?, ?, ?, ?, ?)"),
                    {year, 100 + 5 * band, 10 + band, 13 + band, QStringLiteral("band")});
        }
        db->Execute(QStringLiteral("INSERT INTO tblRates (Petrol, Diesel, Vat, Active, Since, Notes) "
                                   "VALUES (1.2, 1.3, 17.5, 1, '2008-04-06', 'x')"));
        db->CommitTrans();
        db->Close();
        Database::ReleaseFile(path);
    }
    ~LookupFile() { Database::ReleaseFile(path); }
};

int32_t Scalar(Database& db, const QString& sql, const QVariantList& params) {
    auto rs = db.OpenRecordset(sql, RecordsetType::Snapshot, params);
    return rs->FieldAt(0).IsNull() ? 0 : rs->FieldAt(0).AsLong();
}

enum class Lock { PerRead, OneReadScope };

// Runs one read an iteration on a handle already open, for each of the 20 years in turn; inside one
// read scope (as a whole-period total can run) or taking the file lock for each read.
template <typename Read> void Reads(benchmark::State& state, Lock lock, Read read) {
    LookupFile file;
    auto db = Database::Open(file.path, kPassword);
    std::optional<rt::db::ReadScope> scope;
    if (lock == Lock::OneReadScope)
        scope.emplace(*db);
    const int before = Database::KeyDerivationCount();
    int year = 2002;
    for (auto _ : state) {
        benchmark::DoNotOptimize(read(file.path, *db, year));
        year = year == 2021 ? 2002 : year + 1;
    }
    state.counters["derivations"] = double(Database::KeyDerivationCount() - before);
}

// One value of a small keyed table by its key.
double KeyedLookup(const QString&, Database& db, int) {
    auto rs = db.OpenRecordset(QStringLiteral("SELECT Petrol FROM tblRates WHERE RateID = ?"),
                               RecordsetType::Snapshot, {1});
    return rs->FieldAt(0).AsDouble();
}

// One aggregate of the band table by a bound year (the table has no index, as the plan file's).
int32_t BandAggregate(const QString&, Database& db, int year) {
    return Scalar(db, QStringLiteral("SELECT MAX(Co2) FROM tblBands WHERE YearStart = ?"), {year});
}

// Rows of one year read as a snapshot, the first row's rate taken.
int32_t SnapshotRows(const QString&, Database& db, int year) {
    auto rs = db.OpenRecordset(QStringLiteral("SELECT YearStart, CO2, TaxPetrol, TaxDiesel FROM tblBands "
                                              "WHERE YearStart = ? AND Co2 <= ? ORDER BY Co2 DESC"),
                               RecordsetType::Snapshot, {year, 160});
    return rs->Fields(QStringLiteral("TaxPetrol")).AsLong();
}

// The default kind on SQL: an updatable dynaset of one settings row, every column read.
int DynasetSettingsRow(const QString&, Database& db, int) {
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM tblRates WHERE RateID = ?"),
                               RecordsetType::Default, {1});
    int nulls = 0;
    for (int i = 0; i < rs->FieldCount(); ++i)
        nulls += rs->FieldAt(i).IsNull() ? 1 : 0;
    return nulls;
}

// A table record set by name.
double TableByName(const QString&, Database& db, int) {
    return db.OpenRecordset(QStringLiteral("tblRates"))->Fields(QStringLiteral("Petrol")).AsDouble();
}

// A figure read as the engine does it: open the shared handle, five small queries, close.
int32_t FigureRead(const QString& path, Database&, int year) {
    auto db = Database::Open(path, kPassword);
    const QVariantList y{year};
    int32_t sum = Scalar(*db, QStringLiteral("SELECT MAX(Co2) FROM tblBands WHERE YearStart = ?"), y);
    sum += Scalar(*db, QStringLiteral("SELECT MAX(YearStart) FROM tblBands"), {});
    sum += Scalar(*db, QStringLiteral("SELECT MIN(Co2) FROM tblBands WHERE YearStart = ?"), y);
    sum += Scalar(*db, QStringLiteral("SELECT MAX(Co2) FROM tblBands WHERE YearStart = ?"), y);
    return sum + SnapshotRows(path, *db, year);
}

BENCHMARK_CAPTURE(Reads, KeyedLookup, Lock::PerRead, KeyedLookup)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Reads, BandAggregate, Lock::PerRead, BandAggregate)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Reads, SnapshotRows, Lock::PerRead, SnapshotRows)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Reads, DynasetSettingsRow, Lock::PerRead, DynasetSettingsRow)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Reads, TableByName, Lock::PerRead, TableByName)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Reads, FigureRead, Lock::PerRead, FigureRead)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Reads, KeyedLookupInReadScope, Lock::OneReadScope, KeyedLookup)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Reads, FigureReadInReadScope, Lock::OneReadScope, FigureRead)
    ->Unit(benchmark::kMicrosecond);

} // namespace

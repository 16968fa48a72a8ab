#include "core/DatabaseFixes.h"

#include "core/BenefitSeeding.h"
#include "core/ColumnRetype.h"
#include "core/StandardDAOFunctions.h"
#include "core/TaxYearRates.h"
#include "runtime/db/Database.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/ui/MessageBox.h"

#include <QDate>

#include <exception>
#include <utility>

namespace core {

namespace {

using rt::db::Database;
using rt::db::RecordsetType;

constexpr auto kDatePointMarker = "DatePointUpdate";

void AddTaxYearRows(Database& db, std::initializer_list<int16_t> numbers) {
    for (int16_t n : numbers)
        AddTaxYearRow(db, n);
}

void RemapDatePoint(Database& db, int16_t oldCode, int16_t newCode) {
    db.Execute(QStringLiteral("UPDATE tblCustomerAssumptions SET caDatePoint = ? WHERE caDatePoint = ?"),
               {newCode, oldCode});
}

// Every figure read looks the benefit table up by year and CO2; older files lack the index. Made in the
// first step that needs the table, so that a file without it stops at that step.
void IndexBenefitTable(Database& db) {
    db.Execute(QStringLiteral(
        "CREATE INDEX IF NOT EXISTS idxPostBenefitYearCo2 ON tblPostBenefit (YearStart, Co2)"));
}

void AddYesNoColumn(Database& db, const QString& column) {
    StandardDAOFunctions::AddFieldWithDefault(db, QStringLiteral("tblCustomerAssumptions"), column,
                                              rt::db::dbBoolean, QVariant(), true);
}

// Period-of-review codes of the first releases, moved to the encoding of first and last ticked
// tax-year box. Every code goes through a value above 100 so that none is moved twice; 32 goes
// straight to -1 first, so the 32 that 16 becomes stays.
void RenumberDatePoints(Database& db) {
    auto rs = db.OpenRecordset(QStringLiteral("SELECT Spare2 FROM tblSystem"));
    rs->MoveFirst();
    if (!rs->Fields(QStringLiteral("Spare2")).IsNull())
        return;
    static constexpr std::pair<int16_t, int16_t> kMoves[] = {{32, -1},  {1, 102},  {2, 104},  {4, 108},
                                                             {7, 105},  {8, 116},  {14, 110}, {15, 109},
                                                             {16, 132}, {28, 120}, {30, 118}, {31, 117}};
    for (const auto& [from, to] : kMoves)
        RemapDatePoint(db, from, to);
    db.Execute(QStringLiteral("UPDATE tblCustomerAssumptions SET caDatePoint = caDatePoint - 100 WHERE "
                              "caDatePoint > 100"));
    rs->Edit();
    rs->Fields(QStringLiteral("Spare2")).SetValue(QString::fromLatin1(kDatePointMarker));
    rs->Update();
}

// The 2008 lower band: a 120 g/km row, and the 15% band moved to 135 g/km.
void Add2008LowerBand(Database& db) {
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM tblPostBenefit WHERE YearID = 442"));
    if (!rs->AtEOF())
        return;
    rs->AddNew();
    rs->Fields(QStringLiteral("YearID")).SetValue(442);
    rs->Fields(QStringLiteral("YearStart")).SetValue(2008);
    rs->Fields(QStringLiteral("YearEnd")).SetValue(2009);
    rs->Fields(QStringLiteral("Co2")).SetValue(120);
    rs->Fields(QStringLiteral("TaxPetrol")).SetValue(10);
    rs->Fields(QStringLiteral("TaxDiesel")).SetValue(13);
    rs->Update();
    auto band = db.OpenRecordset(QStringLiteral("SELECT * FROM tblPostBenefit WHERE YearID = 443"));
    band->Edit(); // no current record when the 2008 table lacks it
    band->Fields(QStringLiteral("Co2")).SetValue(135);
    band->Update();
}

// The 2008 bands from 140 g/km up moved 5 g/km down; rows 464 to 474 are not 2008 bands.
void Shift2008Bands(Database& db) {
    auto probe = db.OpenRecordset(QStringLiteral("SELECT Co2 FROM tblPostBenefit WHERE YearID = 444"));
    const rt::db::Field& co2 = probe->Fields(QStringLiteral("Co2")); // no current record without row 444
    if (!co2.IsNull() && co2.AsLong() > 140) {
        for (int16_t id = 444; id <= 477; ++id) {
            auto rs = db.OpenRecordset(QStringLiteral("SELECT Co2 FROM tblPostBenefit WHERE YearID = ?"),
                                       RecordsetType::Dynaset, {id});
            if (rs->AtEOF())
                continue;
            rt::db::Field& f = rs->Fields(QStringLiteral("Co2"));
            const QVariant lowered = f.IsNull() ? QVariant() : QVariant(f.AsLong() - 5);
            rs->Edit();
            f.SetValue(lowered);
            rs->Update();
            if (id == 463)
                id = 474;
        }
    }
    AddTaxYearRows(db, {10, 11});
}

// The benefit tables from 2009/10; their tax-year rows come from the yearly records (AddHeldTaxYears).
void Fixes2008(Database& db) {
    if (!StandardDAOFunctions::FieldExists(db, QStringLiteral("tblAccessories"),
                                           QStringLiteral("DatePurchased")))
        StandardDAOFunctions::AddField(db, QStringLiteral("tblAccessories"), QStringLiteral("DatePurchased"),
                                       rt::db::dbDate, 8);
    CopyBenefitYear(db, 2009, 0);
    CopyBenefitYear(db, 2010, -5);
    CopyBenefitYear(db, 2011, -5);
    static constexpr void (*kSeeds[])(Database&) = {SeedBenefit2012, SeedBenefit2013, SeedBenefit2014To2015,
                                                    SeedBenefit2016, SeedBenefit2017, SeedBenefit2018,
                                                    SeedBenefit2019, SeedBenefit2020, SeedBenefit2021};
    for (const auto seed : kSeeds)
        seed(db);
    FixBenefit2013(db);

    const auto rate = db.TableDefs(QStringLiteral("tblCustomer")).FieldByName(QStringLiteral("EmIncomeTax"));
    if (!rate || rate->Type != rt::db::dbSingle) // RetypeColumn raises "item not found" for a missing column
        RetypeColumn(db, QStringLiteral("tblCustomer"), QStringLiteral("EmIncomeTax"), rt::db::dbSingle);
}

// The firm's report logo: its title, the original file's path, the picture and its front-sheet size.
void AddLogoColumns(Database& db) {
    static constexpr std::pair<const char*, int> kColumns[] = {{"fmImageTitle", rt::db::dbText},
                                                               {"fmImagePath", rt::db::dbText},
                                                               {"fmImageBLOB", rt::db::dbLongBinary},
                                                               {"fmImageHeight", rt::db::dbLong},
                                                               {"fmImageWidth", rt::db::dbLong}};
    for (const auto& [name, type] : kColumns)
        StandardDAOFunctions::AddFieldWithDefault(db, QStringLiteral("tblFirm"), QString::fromLatin1(name),
                                                  type, QVariant(), type == rt::db::dbText);
}

constexpr const char* kPlanRowIndexes[] = {
    "CREATE INDEX IF NOT EXISTS idxCustomerAssumptionsCuID ON tblCustomerAssumptions (CuID)",
    "CREATE INDEX IF NOT EXISTS idxAccessoriesCuID ON tblAccessories (CuID)",
    "CREATE INDEX IF NOT EXISTS idxCustomerModified ON tblCustomer (CuModified)",
};

// Plans are found by their number in every plan-keyed table; without these indexes opening, deleting and
// the start-up clean-up read the tables whole, which a shared file of many plans makes slow.
void IndexPlanRows(Database& db) {
    for (const char* sql : kPlanRowIndexes)
        db.Execute(QString::fromLatin1(sql));
}

// A row for every tax year the program holds the rates of, so that the plan window offers exactly those
// years; rows of later years a newer release added are kept.
void AddHeldTaxYears(Database& db) {
    for (int32_t year = core::rates::kFirstYear; year <= core::rates::kLastYear; ++year)
        AddTaxYearRow(db, static_cast<int16_t>(year - 2000));
}

struct DatedStep {
    const char* what; // names the step in the failure box
    void (*run)(Database&);
};

// In the order they were first released; each runs on every file and changes nothing the second time.
constexpr DatedStep kSteps[] = {
    {"renumbering the periods of review", RenumberDatePoints},
    {"adding tax years 2006/07 and 2007/08",
     [](Database& db) {
         AddTaxYearRows(db, {6, 7});
     }},
    {"adding the 2005/06 benefit table",
     [](Database& db) {
         CopyBenefitYear(db, 2005, -5);
         IndexBenefitTable(db);
     }},
    {"adding the residual value policy column",
     [](Database& db) { AddYesNoColumn(db, QStringLiteral("caResidualPolicy")); }},
    {"adding tax year 2008/09", [](Database& db) { AddTaxYearRow(db, 8); }},
    {"adding the 2006/07 benefit table", [](Database& db) { CopyBenefitYear(db, 2006, 0); }},
    {"adding tax year 2009/10 and the 2007/08 and 2008/09 benefit tables",
     [](Database& db) {
         AddTaxYearRow(db, 9);
         CopyBenefitYear(db, 2007, 0);
         CopyBenefitYear(db, 2008, 0);
     }},
    {"adding the 2008/09 lower band", Add2008LowerBand},
    {"moving the 2008/09 bands and adding tax years 2010/11 and 2011/12", Shift2008Bands},
    {"adding the benefit tables of 2009/10 to 2021/22", Fixes2008},
    {"adding the no approved CO2 figure column",
     [](Database& db) { AddYesNoColumn(db, QStringLiteral("caNoApprovedCo2")); }},
    {"adding the no engine size column", [](Database& db) { AddYesNoColumn(db, QStringLiteral("caNoCC")); }},
    {"adding the firm's logo columns", AddLogoColumns},
    {"indexing the plans' rows", IndexPlanRows},
    {"adding the tax years whose rates Torvane holds", AddHeldTaxYears},
    {"restoring the 5 % band of 2010/11 and 2011/12", RestoreLowBands2010},
};

} // namespace

void AddTaxYearRow(rt::db::Database& db, int16_t n) {
    auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM tblTaxYears WHERE TaxYearID = ?"),
                               RecordsetType::Dynaset, {n});
    if (!rs->AtEOF())
        return;
    rs->AddNew();
    rs->Fields(QStringLiteral("TaxYearID")).SetValue(n);
    rs->Fields(QStringLiteral("TaxFromYear")).SetValue(QDate(2000 + n, 4, 6));
    rs->Fields(QStringLiteral("TaxToYear")).SetValue(QDate(2001 + n, 4, 5));
    rs->Fields(QStringLiteral("TaxYear")).SetValue(2000 + n);
    rs->Update();
}

void ShowFixesFailure(const rt::RuntimeError& error, const QString& stepText) {
    rt::ui::MsgBox(QStringLiteral("Unable to update. ") + QString::number(error.Number()) +
                       QStringLiteral(": ") + error.Description() +
                       (stepText.isEmpty() ? QString() : QStringLiteral(" - ") + stepText),
                   rt::ui::Buttons::OKOnly, rt::ui::Icon::Critical, QStringLiteral("Torvane Error"));
}

bool RunDatedFixes(Database& db, const std::function<bool(const rt::RuntimeError&)>& refusal) {
    QString stepText;
    const auto fail = [&](const rt::RuntimeError& e) {
        if (!refusal || !refusal(e))
            ShowFixesFailure(e, stepText);
        return false;
    };
    try {
        for (const DatedStep& step : kSteps) {
            stepText = QString::fromLatin1(step.what);
            rt::db::Transaction transaction(db);
            step.run(db);
            transaction.Commit();
        }
        return true;
    } catch (const rt::RuntimeError& e) {
        return fail(e);
    } catch (const std::exception& e) {
        return fail(rt::RuntimeError(rt::errInternal, QString::fromLocal8Bit(e.what())));
    }
}

int16_t MaxTaxYearID(Database& db) {
    auto rs =
        db.OpenRecordset(QStringLiteral("SELECT MAX(TaxYearID) FROM tblTaxYears"), RecordsetType::Snapshot);
    return rs->FieldAt(0).AsInteger();
}

} // namespace core

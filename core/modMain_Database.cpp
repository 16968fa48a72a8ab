#include "core/modMain_Database.h"

#include "core/DatabaseFixes.h"
#include "core/DatabaseLocationPort.h"
#include "core/ErrorLocation.h"
#include "core/Globals.h"
#include "core/PlanDatabase.h"
#include "core/mdlRegistry.h"
#include "core/modMain.h"
#include "runtime/app/AppInfo.h"
#include "runtime/db/Database.h"
#include "runtime/file/PlainFile.h"
#include "runtime/ui/MessageBox.h"

#include <QDate>
#include <QFileInfo>

#include <functional>
#include <new>
#include <utility>
#include <vector>

namespace modMain {

namespace {

using rt::db::FieldDef;

struct ColumnSpec {
    const char* name;
    int type;
};

// Columns that plan databases of earlier releases lack, in the order they are added.
const std::vector<ColumnSpec> kAssumptionColumns = {
    {"caCHSelected", rt::db::dbBoolean},
    {"caCHMonthlyCharge", rt::db::dbDouble},
    {"caCHInsIncluded", rt::db::dbBoolean},
    {"caCHRTIncluded", rt::db::dbBoolean},
    {"caCHBreakDIncluded", rt::db::dbBoolean},
    {"caCHServiceCharge", rt::db::dbDouble},
    {"caCHContractMileage", rt::db::dbLong},
    {"caCHExcessFirstMiles", rt::db::dbLong},
    {"caCHExcessFirstPence", rt::db::dbDouble},
    {"caCHExcessSecondPence", rt::db::dbDouble},
    {"caPCPSelected", rt::db::dbBoolean},
    {"caPCPMonthlyCharge", rt::db::dbDouble},
    {"caPCPInsIncluded", rt::db::dbBoolean},
    {"caPCPRTIncluded", rt::db::dbBoolean},
    {"caPCPServiceIncluded", rt::db::dbBoolean},
    {"caPCPBreakDIncluded", rt::db::dbBoolean},
    {"caPCPAnnualMileage", rt::db::dbLong},
    {"caPCPExcessFirstMiles", rt::db::dbLong},
    {"caPCPExcessFirstPence", rt::db::dbDouble},
    {"caPCPExcessSecondPence", rt::db::dbDouble},
    {"caUnusedSalary", rt::db::dbDouble},
    {"caResidual", rt::db::dbDouble},
    {"caFPCS", rt::db::dbBoolean},
    {"caDispensation", rt::db::dbBoolean},
    {"caAdvisory", rt::db::dbBoolean},
    {"caEuroIV", rt::db::dbBoolean},
};

const std::vector<ColumnSpec> kAccessoryColumns = {
    {"ExistingCar", rt::db::dbBoolean},
    {"NBV", rt::db::dbDouble},
    {"TaxWDV", rt::db::dbDouble},
    {"ExistingCarDate", rt::db::dbDate},
    {"AutoCalcNBV", rt::db::dbBoolean},
    {"NBVEee", rt::db::dbDouble},
    {"AutoCalcExistingWDV", rt::db::dbBoolean},
};

// What an existing row takes in a column appended to it: a new plan's value. The pre-existing car's date
// stays Null, which the loader reads as the start of the plan's period.
const std::vector<std::pair<const char*, QVariant>> kAccessoryValuesOfANewPlan = {
    {"ExistingCar", false}, {"NBV", 0.0},    {"TaxWDV", 0.0},
    {"AutoCalcNBV", true},  {"NBVEee", 0.0}, {"AutoCalcExistingWDV", true},
};

// Appends each listed column the table lacks (names compared exactly); returns the names appended.
// The marker, when given, follows the scan and the appending.
QStringList AppendMissingColumns(rt::db::TableDef& table, const std::vector<ColumnSpec>& columns,
                                 QString* marker = nullptr) {
    if (marker)
        *marker = QStringLiteral("Line5");
    QStringList present;
    for (const FieldDef& f : table.Fields()) {
        present << f.Name;
        if (marker)
            *marker = QStringLiteral("Line5.5");
    }
    if (marker)
        *marker = QStringLiteral("Line6");
    QStringList appended;
    for (const ColumnSpec& c : columns) {
        const QString name = QString::fromLatin1(c.name);
        if (present.contains(name, Qt::CaseSensitive))
            continue;
        FieldDef f;
        f.Name = name;
        f.Type = c.type;
        table.AppendField(f);
        appended << name;
    }
    return appended;
}

std::function<void()> gAfterTheCheck;

bool PlanFileExists(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// A link the link rule will not follow (a colleague's at the name, whatever it leads to) is the open's to
// refuse, in its own box naming the link: "locate the file" would send the user looking for a file.
bool LinkRefused(const QString& path) {
    return !path.isEmpty() && !rt::file::FollowTrustedLinks(path).refusal.isEmpty();
}

// The columns and the table older files lack, added to the plan database in db; the marker follows the
// steps. Raises on failure.
void Upgrade(rt::db::Database& db, QString& marker) {
    marker = QStringLiteral("Line2.5");
    rt::db::TableDef assumptions = db.TableDefs(QStringLiteral("tblCustomerAssumptions"));
    marker = QStringLiteral("Line 3");
    marker = QStringLiteral("Line4");
    AppendMissingColumns(assumptions, kAssumptionColumns, &marker);
    marker = QStringLiteral("Line7");

    marker = QStringLiteral("Line8");
    UpgradeAccessoriesTable(db);
    marker = QStringLiteral("Line9");
    CreateTaxYearsTable(db);
    marker = QStringLiteral("Line10");
}

} // namespace

bool KeepDatabasePath() {
    const QString key = QString::fromLatin1(kSettingsKey);
    QString why;
    if (mdlRegistry::CreateRegistryKey(mdlRegistry::HKEY_CURRENT_USER, key, &why) &&
        mdlRegistry::SaveRegistryValue(mdlRegistry::HKEY_CURRENT_USER, key, QStringLiteral("DBPath"),
                                       gDatabasePath, mdlRegistry::REG_SZ, &why))
        return true;
    rt::ui::MsgBox(why + QStringLiteral("\n\nThe plan database at\n") + gDatabasePath +
                       QStringLiteral("\nis used until ") + rt::ProductName() +
                       QStringLiteral(" closes, but its location is not kept for the next start."),
                   rt::ui::Buttons::OKOnly, rt::ui::Icon::Exclamation, rt::ProductName());
    return false;
}

bool AskForLocation() {
    core::DatabaseLocationPort* port = core::DatabaseLocation();
    return port && port->ShowModal() == core::DatabaseLocationResult::Confirmed;
}

bool CheckDatabase() {
    QString marker;
    try {
        if (gDatabasePath.isEmpty()) {
            gDatabasePath = core::DefaultDatabasePath();
            if (PlanFileExists(gDatabasePath)) {
                KeepDatabasePath();
            }
        }

        marker = QStringLiteral("Line1");
        if (!PlanFileExists(gDatabasePath) && !LinkRefused(gDatabasePath)) {
            // What the path leads to, looked at, never opened: open() would wait on a pipe.
            const QString what = rt::file::NotPlainFile(QFileInfo(gDatabasePath).canonicalFilePath());
            if (!what.isEmpty())
                rt::ui::MsgBox(QStringLiteral("The plan database's location names ") + what +
                                   QStringLiteral(", not the file:\n") + gDatabasePath +
                                   QStringLiteral("\nChoose the file tvn.mdb."),
                               rt::ui::Buttons::OKOnly, rt::ui::Icon::Exclamation,
                               QStringLiteral("Data Location"));
            // A link at its name that leads nowhere, or a folder that shuts the user out, is named as such:
            // nothing is missing that an administrator could locate.
            else if (const QString why = rt::file::WalkedPath(gDatabasePath).Blocked(); !why.isEmpty())
                rt::ui::MsgBox(why, rt::ui::Buttons::OKOnly, rt::ui::Icon::Exclamation,
                               QStringLiteral("Data Location"));
            else
                rt::ui::MsgBox(
                    QStringLiteral("Please ask your network administrator to locate the tvn.mdb file"),
                    rt::ui::Buttons::OKOnly, rt::ui::Icon::None, QStringLiteral("Data Location"));
            gDatabasePath = core::DefaultDatabasePath();
            // A file chosen here is upgraded now like any other; saves would fail on an older file.
            // Cancelled, the program ends as it does for a file that will not open: going on would work in
            // the program folder's own database, not the one the settings name, without a word.
            if (!AskForLocation()) {
                rt::EndProgram();
                return false;
            }
        }

        marker = QStringLiteral("Line2");
        for (;;) {
            std::unique_ptr<rt::db::Database> db;
            try {
                // A damaged file is refused here, before the upgrades below or any save write to it.
                db = core::OpenCheckedPlanDatabase(gDatabasePath);
                if (gAfterTheCheck)
                    gAfterTheCheck();
                // The upgrades go into the file just checked, through its handle; one moved from its name
                // meanwhile (a link put there) refuses the write, and that is told as the file's refusal,
                // once: the start goes no further with it.
                Upgrade(*db, marker);
                db->Close();
                break;
            } catch (const rt::RuntimeError& e) {
                if (db && e.Number() != rt::errPathFileAccess)
                    throw;
                db.reset();
                core::ShowPlanDatabaseRefused(e, gDatabasePath);
                // Without a usable database the program cannot go on; cancelling ends it rather than
                // asking again for ever.
                if (!AskForLocation()) {
                    rt::EndProgram();
                    return false;
                }
                marker = QStringLiteral("Line2");
            }
        }
    } catch (const rt::RuntimeError& e) {
        ReportError(e, ErrorLocation::CheckDatabase(marker));
    } catch (const std::bad_alloc&) {
        ReportError(std::current_exception(), ErrorLocation::CheckDatabase(marker));
    }
    return true;
}

void SetAfterTheCheckForTests(std::function<void()> action) {
    gAfterTheCheck = std::move(action);
}

void UpgradeAccessoriesTable(rt::db::Database& db) {
    // Columns and their values together: a failure between them would leave rows that never get their
    // values, as the next start finds the columns present.
    rt::db::Transaction tx(db);
    rt::db::TableDef accessories = db.TableDefs(QStringLiteral("tblAccessories"));
    const QStringList appended = AppendMissingColumns(accessories, kAccessoryColumns);
    // Rows written before a column existed read as a new plan would: no pre-existing car, its values
    // computed.
    for (const auto& [column, value] : kAccessoryValuesOfANewPlan)
        if (appended.contains(QString::fromLatin1(column)))
            db.Execute(QStringLiteral("UPDATE tblAccessories SET %1 = ?").arg(QString::fromLatin1(column)),
                       {value});
    tx.Commit();
}

void CreateTaxYearsTable(rt::db::Database& db) {
    try {
        if (!db.TableExists(QStringLiteral("tblTaxYears"))) {
            // Table and rows together, so that a failure leaves no table without its first years.
            rt::db::Transaction tx(db);
            std::vector<FieldDef> fields(4);
            fields[0].Name = QStringLiteral("TaxYearID");
            fields[0].Type = rt::db::dbLong;
            fields[1].Name = QStringLiteral("TaxFromYear");
            fields[1].Type = rt::db::dbDate;
            fields[2].Name = QStringLiteral("TaxToYear");
            fields[2].Type = rt::db::dbDate;
            fields[3].Name = QStringLiteral("TaxYear");
            fields[3].Type = rt::db::dbLong;
            db.CreateTableDef(QStringLiteral("tblTaxYears"), fields);
            for (int16_t n = 1; n <= 5; ++n)
                core::AddTaxYearRow(db, n);
            tx.Commit();
        }
    } catch (const rt::RuntimeError& e) {
        // The file's refusal is its open's to tell (see CheckDatabase).
        if (e.Number() == rt::errPathFileAccess)
            throw;
        ReportError(e, QString::fromLatin1(ErrorLocation::CreateTaxYearsTable));
    } catch (const std::bad_alloc&) {
        ReportError(std::current_exception(), QString::fromLatin1(ErrorLocation::CreateTaxYearsTable));
    }
}

} // namespace modMain

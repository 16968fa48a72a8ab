// What the plan dialogs and the plan-keyed tables cost as a shared plan database grows: the open and
// delete dialogs' lists shown and torn down, one plan opened, one plan deleted, and the start-up clean-up
// of twenty never-saved plans, each at 100 and at 100,000 saved plans.

#include "calc/clsCalculations.h"
#include "core/Globals.h"
#include "core/PlanDatabase.h"
#include "model/clsCustomer.h"
#include "model/clsTVN.h"
#include "runtime/db/Database.h"
#include "runtime/ui/MessageBox.h"
#include "ui/main/PlanListView.h"
#include "ui/main/frmDeleteplan.h"
#include "ui/main/frmOpenFiles.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <memory>
#include <stdexcept>
#include <tuple>

namespace {

using rt::db::Database;

const QString kPassword = QString::fromLatin1(core::kDefaultDatabasePassword);
rt::ui::RecordingMessageBoxService* gBoxes = nullptr; // every box a step shows

// Adds `count` plans numbered from `firstId`, each a copy of plan 1's header, assumptions and prices
// rows under its own number, reference and names, saved (or never saved) as the program's own are.
void AddPlans(Database& db, int firstId, int count, bool saved) {
    const QString date = QStringLiteral("datetime(1700000000 + i, 'unixepoch')");
    const std::map<QString, QString> customer = {{"CuID", "i"},
                                                 {"CuCreated", date},
                                                 {"CuModified", saved ? date : QStringLiteral("NULL")},
                                                 {"cuName", "'Employer ' || (i % 977)"},
                                                 {"EmName", "'Employee ' || i"},
                                                 {"cuRef", "'B' || i"}};
    const std::map<QString, QString> planRow = {{"CuID", "i"}};
    rt::db::Transaction transaction(db);
    for (const auto& [table, key, changed] :
         {std::tuple{QStringLiteral("tblCustomer"), QString(), customer},
          std::tuple{QStringLiteral("tblCustomerAssumptions"), QStringLiteral("caID"), planRow},
          std::tuple{QStringLiteral("tblAccessories"), QStringLiteral("AccID"), planRow}}) {
        QStringList columns, values;
        for (const rt::db::FieldDef& f : db.TableDefs(table).Fields()) {
            if (f.Name.compare(key, Qt::CaseInsensitive) == 0)
                continue;
            columns << f.Name;
            const auto to = std::find_if(changed.begin(), changed.end(), [&](const auto& c) {
                return c.first.compare(f.Name, Qt::CaseInsensitive) == 0;
            });
            values << (to == changed.end() ? f.Name : to->second);
        }
        db.Execute(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT %1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
                           "INSERT INTO %3 (%4) SELECT %5 FROM n, (SELECT * FROM %3 WHERE CuID = 1)")
                .arg(firstId)
                .arg(firstId + count - 1)
                .arg(table, columns.join(u','), values.join(u',')));
    }
    transaction.Commit();
}

// A copy of the staged plan database holding `plans` saved plans, with a plan object on it.
class SharedDatabase {
public:
    explicit SharedDatabase(int plans) : plans_(plans) {
        if (!dir_.isValid())
            throw std::runtime_error("no temporary folder");
        path_ = dir_.filePath(QStringLiteral("tvn.mdb"));
        if (!QFile::copy(QStringLiteral(TORVANE_STAGED_PLAN_DB), path_))
            throw std::runtime_error("cannot copy the staged plan database " TORVANE_STAGED_PLAN_DB);
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner);
        {
            auto db = Database::Open(path_, kPassword);
            // One plan's rows, copied under every other number.
            db->Execute(QStringLiteral("INSERT INTO tblCustomer (CuID, CuCreated, CuModified, cuName, "
                                       "EmName, cuRef, cuVatRegistered, "
                                       "CuDisability, CuCorpTax, cuDepreciationRate, CuReducingBalance, "
                                       "CuStraightLine, EmIncomeTax) "
                                       "VALUES (1, '2023-11-14 22:13:21', '2023-11-14 22:13:21', 'Employer "
                                       "1', 'Employee 1', 'B1', 1, 0, "
                                       "19, 25, 0, 1, 40)"));
            db->Execute(
                QStringLiteral("INSERT INTO tblCustomerAssumptions (CuID, caBusinessMiles, caDatePoint) "
                               "VALUES (1, 10000, 0)"));
            db->Execute(QStringLiteral(
                "INSERT INTO tblAccessories (CuID, ListPrice, PurchaseCost, AccessoryAfter, AccessoryBefore, "
                "AccessoryAfterPP, AccessoryBeforePP, AccAfterPPVAT, ExistingCar, AutoCalcNBV, "
                "AutoCalcExistingWDV, "
                "DatePurchased) VALUES (1, 20000, 18000, 0, 0, 0, 0, 0, 0, 1, 1, '2023-04-06')"));
            AddPlans(*db, 2, plans - 1, true);
        }
        Use();
    }
    ~SharedDatabase() {
        gPlanner.reset();
        Database::ReleaseFile(path_);
    }

    // Makes this file the program's plan database, with a fresh plan object on it.
    void Use() {
        gDatabasePath = path_;
        gPlanner = std::make_unique<clsTVN>();
    }
    Database& Db() { return *gPlanner->PlanDatabase; }
    int Plans() const { return plans_; }

private:
    QTemporaryDir dir_;
    QString path_;
    int plans_ = 0;
};

std::map<int, std::unique_ptr<SharedDatabase>>& Files() {
    static std::map<int, std::unique_ptr<SharedDatabase>> files;
    return files;
}

SharedDatabase& Shared(int plans) {
    auto& file = Files()[plans];
    if (!file)
        file = std::make_unique<SharedDatabase>(plans);
    file->Use();
    return *file;
}

void BM_OpenDialogList(benchmark::State& state) {
    Shared(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto* dialog = new frmOpenFiles;
        dialog->SelectTab(2); // the saved plans
        delete dialog;
    }
}

void BM_DeleteDialogList(benchmark::State& state) {
    Shared(static_cast<int>(state.range(0)));
    for (auto _ : state)
        delete new frmDeleteplan;
}

// The row of the list that holds the plan.
int RowOfPlan(PlanListView& list, int32_t id) {
    const QString key = QStringLiteral("!") + QString::number(id);
    for (int row = 0; row < list.Count(); ++row) {
        if (list.Key(row) == key)
            return row;
    }
    return -1;
}

PlanListView& ListOf(QWidget& dialog) {
    return *dialog.findChild<PlanListView*>(QStringLiteral("lvwOpen"));
}

// A plan chosen in the open dialog's list: the plan loaded as the plan window loads it, and the dialog
// closed and gone.
void BM_OpenOnePlan(benchmark::State& state) {
    const int plans = static_cast<int>(state.range(0));
    const int32_t id = plans / 2;
    Shared(plans);
    for (auto _ : state) {
        state.PauseTiming();
        auto* dialog = new frmOpenFiles;
        dialog->SelectTab(2);
        ListOf(*dialog).SelectRow(RowOfPlan(ListOf(*dialog), id));
        state.ResumeTiming();
        dialog->SelectionMade();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const bool loaded = gPlanner->Customer().ID() == id && gPlanner->LoadAccData(id) &&
                            gPlanner->LoadAssumptionsRow(id).kind != clsTVN::StoredCo2::NoRow;
        if (!loaded) {
            const QString box = gBoxes->Calls.empty() ? QString() : gBoxes->Calls.back().prompt;
            state.SkipWithError(("the plan did not load " + box).toStdString().c_str());
            break;
        }
    }
}

// A plan chosen in the delete dialog's list and confirmed: deleted, and the list shown again.
void BM_DeleteOnePlan(benchmark::State& state) {
    const int plans = static_cast<int>(state.range(0));
    const int32_t id = plans / 3;
    Shared(plans);
    std::unique_ptr<frmDeleteplan> dialog;
    for (auto _ : state) {
        state.PauseTiming();
        dialog.reset(new frmDeleteplan);
        ListOf(*dialog).SelectRow(RowOfPlan(ListOf(*dialog), id));
        gBoxes->Script(rt::ui::Answer::Yes);
        state.ResumeTiming();
        dialog->SelectionMade();
        state.PauseTiming();
        if (RowOfPlan(ListOf(*dialog), id) >= 0) {
            state.SkipWithError("the plan was not deleted");
            break;
        }
        AddPlans(*gPlanner->PlanDatabase, id, 1, true);
        dialog.reset();
        state.ResumeTiming();
    }
}

void BM_CleanupTwentyNeverSaved(benchmark::State& state) {
    const int plans = static_cast<int>(state.range(0));
    SharedDatabase& file = Shared(plans);
    for (auto _ : state) {
        state.PauseTiming();
        AddPlans(file.Db(), plans + 1, 20, false);
        state.ResumeTiming();
        gPlanner->Cleanup();
    }
}

#define PLAN_COUNTS Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond)->MinTime(0.5)
BENCHMARK(BM_OpenDialogList)->PLAN_COUNTS;
BENCHMARK(BM_DeleteDialogList)->PLAN_COUNTS;
BENCHMARK(BM_OpenOnePlan)->PLAN_COUNTS;
BENCHMARK(BM_DeleteOnePlan)->PLAN_COUNTS;
BENCHMARK(BM_CleanupTwentyNeverSaved)->PLAN_COUNTS;

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    rt::ui::RecordingMessageBoxService boxes; // no box waits for an answer
    gBoxes = &boxes;
    InstallCalculationEngine();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Files().clear();
    return boxes.Calls.empty() ? 0 : 1;
}

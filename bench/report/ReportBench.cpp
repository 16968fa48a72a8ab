// The full report (with workings) of an eight-year plan written to disk, beside one keyed open of the same
// plan file, so that their ratio shows in one run; and each step of the run alone, to show where its time
// goes.

#include "bench/KeyedOpen.h"
#include "calc/clsCalculations.h"
#include "calc/clsReport.h"
#include "core/Globals.h"
#include "core/PlanDatabase.h"
#include "model/clsTVN.h"
#include "report/ReportCopies.h"
#include "report/ReportEngine.h"
#include "report/SpreadsheetAppPort.h"
#include "runtime/app/AppInfo.h"
#include "runtime/db/Database.h"
#include "runtime/ui/MessageBox.h"
#include "tests/calc/SamplePlan.h"

#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

using rt::db::Database;

const QString kPassword = QString::fromLatin1(core::kDefaultDatabasePassword);

// Written reports go nowhere further.
struct NoSpreadsheet : SpreadsheetAppPort {
    void Show(const QString&) override {}
    void Print(const QString&) override {}
};

// The report engine with its steps in reach.
class Steps : public ReportEngine {
public:
    using ReportEngine::CreateDataSheet;
    using ReportEngine::CreateFrontSheet;
    using ReportEngine::CreatEmployeeReport;
    using ReportEngine::CreatEmployerReport;
    using ReportEngine::CreateSummarySheet;
    using ReportEngine::CreateWorkingsReport;
    using ReportEngine::ExcelApp;
    using ReportEngine::OpenReportTemplate;
};

// A program folder in a temporary folder: a copy of the staged plan database and the staged templates,
// with a plan object on it holding the sample plan over the eight tax years 2008/09 to 2015/16.
class ReportedPlan {
public:
    ReportedPlan() {
        if (!dir_.isValid())
            throw std::runtime_error("no temporary folder");
        path_ = dir_.filePath(QStringLiteral("tvn.mdb"));
        if (!QFile::copy(QStringLiteral(TORVANE_STAGED_PLAN_DB), path_))
            throw std::runtime_error("cannot copy the staged plan database " TORVANE_STAGED_PLAN_DB);
        const QString templates = QStringLiteral(TORVANE_STAGED_TEMPLATES);
        QDirIterator it(templates, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target =
                dir_.filePath(QStringLiteral("Templates/") + QDir(templates).relativeFilePath(file));
            QDir().mkpath(QFileInfo(target).absolutePath());
            if (!QFile::copy(file, target))
                throw std::runtime_error("cannot stage the report templates");
        }
        rt::SetAppPathForTests(dir_.path());
        boxes_.DefaultReply = rt::ui::Answer::Ignore;
        SetSpreadsheetAppPort(&spreadsheet_);
        openSeconds_ = TimeKeyedOpen();
        gDatabasePath = path_;
        InstallCalculationEngine();
        gPlanner = std::make_unique<clsTVN>();
        enginetest::EnterPlan(QDate(2016, 4, 5));
        gPlanner->Calculations().Report().setReportFilePath(dir_.path());
    }
    ~ReportedPlan() {
        SetSpreadsheetAppPort(nullptr);
        gPlanner.reset();
        Database::ReleaseFile(path_);
    }

    const QString& Path() const { return path_; }
    double OpenSeconds() const { return openSeconds_; }
    int Boxes() const { return static_cast<int>(boxes_.Calls.size()); }

    double TimeKeyedOpen() const { return benchsupport::TimeKeyedOpen(path_, kPassword); }

private:
    rt::ui::RecordingMessageBoxService boxes_;
    NoSpreadsheet spreadsheet_;
    QTemporaryDir dir_;
    QString path_;
    double openSeconds_ = 0;
};

ReportedPlan& Plan() {
    static ReportedPlan plan;
    return plan;
}

// Runs body once an iteration and reports its cost in keyed opens of the plan file, with the key
// derivations it paid and the boxes shown so far.
void Measure(benchmark::State& state, const std::function<void()>& before,
             const std::function<void()>& body) {
    Plan();
    const int derivations = Database::KeyDerivationCount();
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        before();
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        body();
        seconds += static_cast<double>(timer.nsecsElapsed()) / 1e9;
    }
    const double perIteration = seconds / static_cast<double>(state.iterations());
    state.counters["keyed_opens"] = perIteration / Plan().OpenSeconds();
    state.counters["keyed_open_ms"] = Plan().OpenSeconds() * 1e3;
    state.counters["derivations"] = static_cast<double>(Database::KeyDerivationCount() - derivations) /
                                    static_cast<double>(state.iterations());
    state.counters["boxes"] = Plan().Boxes();
}

void FullReportToDisk(benchmark::State& state) {
    Steps steps;
    Measure(
        state, [] {}, [&] { steps.EmployeeReport(false); });
}
BENCHMARK(FullReportToDisk)->Unit(benchmark::kMillisecond);

// The steps of the full report one at a time, each on a freshly opened template after the steps before
// it (which the later ones rely on) have run untimed.
void ReportStep(benchmark::State& state, int step) {
    Steps steps;
    const std::vector<std::function<void()>> run = {
        [&] { steps.CreateDataSheet(); },
        [&] { steps.CreateSummarySheet(); },
        [&] { steps.CreatEmployerReport(true); },
        [&] { steps.CreatEmployeeReport(true); },
        [&] { steps.CreateWorkingsReport(); },
        [&] { steps.CreateFrontSheet(); },
        [&] { report::WriteCopy(steps.ExcelApp(), Plan().Path() + QStringLiteral(".xlsx")); },
    };
    Measure(
        state,
        [&] {
            if (!steps.OpenReportTemplate(QStringLiteral("/TVN"), QStringLiteral("/TVN Report")))
                throw std::runtime_error("cannot open the report template");
            for (int s = 0; s < step; ++s)
                run[static_cast<std::size_t>(s)]();
        },
        [&] { run[static_cast<std::size_t>(step)](); });
}
BENCHMARK_CAPTURE(ReportStep, Data, 0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(ReportStep, Summary, 1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(ReportStep, Employer, 2)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(ReportStep, Employee, 3)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(ReportStep, Workings, 4)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(ReportStep, Front, 5)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(ReportStep, Save, 6)->Unit(benchmark::kMillisecond)->Iterations(3);

// One keyed open of the same plan file with nothing holding it open: the key is derived again.
void KeyedOpenOfThePlanFile(benchmark::State& state) {
    const QString path = Plan().Path();
    gPlanner.reset(); // the plan object's connection would keep the file open
    const int before = Database::KeyDerivationCount();
    for (auto _ : state) {
        Database::ReleaseFile(path);
        benchmark::DoNotOptimize(Database::Open(path, kPassword));
    }
    state.counters["derivations"] = static_cast<double>(Database::KeyDerivationCount() - before) /
                                    static_cast<double>(state.iterations());
}
BENCHMARK(KeyedOpenOfThePlanFile)->Unit(benchmark::kMillisecond);

} // namespace

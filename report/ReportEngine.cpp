#include "report/ReportEngine.h"

#include "calc/clsCalculations.h"
#include "calc/clsReport.h"
#include "core/ErrorLocation.h"
#include "core/modMain.h"
#include "model/clsTVN.h"
#include "report/ProgressWindowPort.h"
#include "report/ReportCopies.h"
#include "report/SpreadsheetAppPort.h"
#include "runtime/app/AppInfo.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/ui/MessageBox.h"

#include <QFileInfo>

#include <functional>

namespace {

using rt::ui::Buttons;
using rt::ui::Icon;

// The progress window of one run: shown on creation, gone when the run ends however it ends, and gone
// before any message of the run, which it would otherwise cover.
class ProgressShown : public rt::ui::MessageBoxService {
public:
    ProgressShown() : port_(ProgressWindow()), boxes_(rt::ui::CurrentMessageBoxService()) {
        if (port_)
            port_->Show();
        previous_ = rt::ui::SetMessageBoxService(this);
    }
    ~ProgressShown() override {
        rt::ui::SetMessageBoxService(previous_);
        Close();
    }
    ProgressShown(const ProgressShown&) = delete;
    ProgressShown& operator=(const ProgressShown&) = delete;
    void operator()(int16_t value) {
        if (port_)
            port_->ShowProgress(value);
    }
    rt::ui::Answer Show(const rt::ui::MessageBoxRequest& request) override {
        Close();
        return boxes_.Show(request);
    }
    void Beep() override { boxes_.Beep(); }

private:
    void Close() {
        if (port_)
            port_->Unload();
        port_ = nullptr;
    }
    ProgressWindowPort* port_;
    rt::ui::MessageBoxService& boxes_;
    rt::ui::MessageBoxService* previous_ = nullptr;
};

// Runs the steps of a report after its opening. Whatever fails, the run's workbook is let go (close) before
// the failure leaves, as a run-time error, so every caller handles one kind of error.
void RunSteps(const std::function<void()>& steps, const std::function<void()>& close) {
    try {
        steps();
    } catch (const rt::RuntimeError&) {
        close();
        throw;
    } catch (const std::exception& e) {
        close();
        throw rt::RuntimeError(rt::errInternal, QString::fromLocal8Bit(e.what()));
    }
}

} // namespace

ReportEngine::~ReportEngine() = default;

ReportEngine& Reports() {
    static ReportEngine engine;
    return engine;
}

clsReport& ReportEngine::Report() {
    if (!gPlanner)
        rt::Raise(rt::errObjectNotSet);
    return gPlanner->Calculations().Report();
}

wb::Workbook& ReportEngine::ExcelApp() {
    if (!excelApp_)
        rt::Raise(rt::errObjectNotSet);
    return *excelApp_;
}

void ReportEngine::CloseRun() {
    excelApp_.reset();
    copyPath_.clear();
}

bool ReportEngine::OpenMainTemplate() {
    // The sheets the builders fill.
    const QStringList sheets{QStringLiteral("Front Sheet"), QStringLiteral("Summary"),
                             QStringLiteral("Data"),        QStringLiteral("Employee"),
                             QStringLiteral("Employer"),    QStringLiteral("Workings")};
    if (OpenReportTemplate(QStringLiteral("/TVN"), QStringLiteral("/TVN Report"), sheets))
        return true;
    SayOpeningFailed(QStringLiteral("Please check the Excel file TVN Report.xls is not open."),
                     QStringLiteral("Report Failure"));
    return false;
}

void ReportEngine::EmployeeReport(bool PrintReport) {
    if (!OpenMainTemplate())
        return;
    try {
        ProgressShown progress;
        RunSteps(
            [&] {
                progress(20);
                CreateDataSheet();
                CreateSummarySheet();
                progress(30);
                CreatEmployerReport(true);
                progress(50);
                CreatEmployeeReport(true);
                progress(60);
                progress(80);
                CreateWorkingsReport();
                progress(90);
                CreateFrontSheet();
                progress(100);
                Finish(PrintReport);
            },
            [this] { CloseRun(); });
    } catch (const rt::RuntimeError& e) {
        // The window is gone and nothing half-built is left on disk before the one report of it.
        modMain::ReportError(e, QString::fromLatin1(ErrorLocation::EmployeeReport));
    }
}

// The runs below leave a failure to their caller, which reports it.

void ReportEngine::EmployeeQuickReport(bool PrintReport) {
    if (!OpenMainTemplate())
        return;
    ProgressShown progress;
    RunSteps(
        [&] {
            progress(5);
            ExcelApp().Worksheets(QStringLiteral("Workings")).setVisible(false);
            progress(20);
            CreateSummarySheet();
            progress(30);
            CreateDataSheet();
            progress(40);
            CreatEmployerReport(false);
            progress(60);
            CreatEmployeeReport(false);
            progress(80);
            progress(90);
            CreateFrontSheet();
            progress(100);
            Finish(PrintReport);
        },
        [this] { CloseRun(); });
}

void ReportEngine::EmployerReport(bool PrintReport) {
    if (!OpenMainTemplate())
        return;
    RunSteps(
        [&] {
            CreateDataSheet();
            CreateSummarySheet();
            CreatEmployeeReport(true);
            CreatEmployerReport(true);
            Finish(PrintReport);
        },
        [this] { CloseRun(); });
}

void ReportEngine::InfoRequest(bool PrintReport) {
    if (!OpenReportTemplate(QStringLiteral("/InfoRequest"), QStringLiteral("/Info Request form"))) {
        SayOpeningFailed(QStringLiteral("The Excel file (Info Request form.xls) is already open or missing."),
                         QStringLiteral("File not found"));
        return;
    }
    RunSteps([&] { Finish(PrintReport); }, [this] { CloseRun(); });
}

void ReportEngine::MainReport(bool /*PrintReport*/) {
    rt::ui::MsgBox(QStringLiteral("Excel could not be initialised to produce the report.\r\n"
                                  "Please make sure you do not have the report file open."),
                   Buttons::OKOnly, Icon::Exclamation, QStringLiteral("Report Failure"));
}

void ReportEngine::OpenCo2_120(bool /*PrintSheet*/) {
    Report().setReportFilePath(rt::AppPath());
    if (!OpenReportTemplate(QStringLiteral("/co2 120"), QStringLiteral("/PrintCo2"))) {
        SayOpeningFailed(QStringLiteral("The CO2 list could not be opened."),
                         QStringLiteral("Report Failure"));
        return;
    }
    RunSteps([&] { Finish(true); }, [this] { CloseRun(); });
}

void ReportEngine::Finish(bool PrintReport) {
    const QString path = copyPath_;
    try {
        report::WriteCopy(ExcelApp(), path);
    } catch (const rt::RuntimeError& e) {
        // The report is lost: the user is told so in as many words, not left to guess after an Ignore.
        CloseRun();
        modMain::WriteErrorLog(
            QStringLiteral("The report could not be written as %1: %2").arg(path, e.Description()));
        rt::ui::MsgBox(QStringLiteral("The report could not be written as %1:\r\n%2\r\nNo report was made.")
                           .arg(path, e.Description()),
                       Buttons::OKOnly, Icon::Exclamation, QStringLiteral("Report Failure"));
        return;
    }
    CloseRun();
    HandOver(path, PrintReport);
}

void ReportEngine::HandOver(const QString& path, bool print) {
    // The application opens the file in its own time: the next report's clean-up must not take it first.
    handedOver_ << QFileInfo(path).absoluteFilePath();
    try {
        if (print)
            SpreadsheetApp().Print(path);
        else
            SpreadsheetApp().Show(path);
    } catch (const rt::RuntimeError& e) {
        // The copy is written; say where it is rather than leave the user with nothing. The report itself
        // did not fail.
        rt::ui::MsgBox(e.Description() + QStringLiteral(".\r\nThe report has been saved as ") + path +
                           QStringLiteral("."),
                       Buttons::OKOnly, Icon::Exclamation, QStringLiteral("Report Saved"));
    }
}

void ReportEngine::CreateClaimsSection() {
    ExcelApp().ActiveSheet();
}

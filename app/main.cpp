#include "app/ProgramApplication.h"
#include "app/ProgramWindows.h"
#include "calc/clsCalculations.h"
#include "core/Globals.h"
#include "core/modMain.h"
#include "core/modMain_Startup.h"
#include "model/ReportRunPort.h"
#include "model/clsTVN.h"
#include "report/ReportEngine.h"
#include "runtime/ui/ProgramFont.h"
#include "runtime/ui/QtMessageBoxService.h"
#include "ui/main/MainWindowAccess.h"
#include "ui/main/frmDatabase.h"
#include "ui/main/frmProgressbar.h"
#include "ui/main/frmSplash.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <exception>

namespace {

// For the program's own start-up test only: acts as a user who dismisses every dialog and box (No where
// there is one) and closes the main window once it is up, saying on standard output what it saw.
void CloseAsAUserWhenAsked() {
    if (qEnvironmentVariableIsEmpty("TORVANE_TEST_CLOSE_MAIN"))
        return;
    auto* robot = new QTimer(qApp);
    QObject::connect(robot, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                std::printf("box: %s\n", qPrintable(box->text()));
                QAbstractButton* answer = box->button(QMessageBox::No);
                if (!answer)
                    answer = box->escapeButton();
                if (!answer)
                    answer = box->defaultButton();
                if (answer)
                    answer->click();
                else
                    box->reject();
            } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                std::printf("dialog: %s\n", qPrintable(dialog->windowTitle()));
                dialog->reject();
            }
            std::fflush(stdout);
            return;
        }
        QWidget* main = ui::MainWindowWidget();
        if (main && main->isVisible() && !frmSplash::Loaded()) {
            std::printf("main window: %s\n", qPrintable(main->windowTitle()));
            std::fflush(stdout);
            // Queued, as a user's close comes: the backup question then runs its own event loop, in
            // which this timer must tick again to answer it.
            QMetaObject::invokeMethod(main, "close", Qt::QueuedConnection);
        }
    });
    robot->start(100);
}

} // namespace

int main(int argc, char** argv) {
    app::ProgramApplication application(argc, argv);
    InstallCalculationEngine();
    rt::ui::UseProgramFont();

    rt::ui::QtMessageBoxService boxes;
    rt::ui::SetMessageBoxService(&boxes);
    app::StartupWindows windows;
    core::SetStartupWindowsPort(&windows);
    ui::DatabaseLocationDialog locationDialog;
    core::SetDatabaseLocationPort(&locationDialog);
    ProgressWindowService progressWindow;
    SetProgressWindowPort(&progressWindow);
    SetReportRunPort(&Reports());
    app::InstallProgramWindows();
    app::InstallMainWindowAccess();

    if (const int ms = qEnvironmentVariableIntValue("TORVANE_TEST_SPLASH_MS"); ms > 0)
        frmSplash::SetTimerInterval(ms);
    CloseAsAUserWhenAsked();

    int code = 0;
    try {
        modMain::Main();
        bool windowOpen = false;
        for (QWidget* w : QApplication::topLevelWidgets())
            windowOpen = windowOpen || w->isVisible();
        if (windowOpen)
            code = application.exec();
    } catch (...) {
        // The last resort: a box, never an end without one (out of memory, say).
        modMain::ReportError(std::current_exception(), QStringLiteral("Main"));
        code = 1;
    }

    // Connections close before the program's static objects go.
    gPlanner.reset();
    app::RemoveProgramWindows();
    SetReportRunPort(nullptr);
    SetProgressWindowPort(nullptr);
    core::SetDatabaseLocationPort(nullptr);
    core::SetStartupWindowsPort(nullptr);
    rt::ui::SetMessageBoxService(nullptr);
    return code;
}

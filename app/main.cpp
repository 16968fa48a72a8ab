#include "app/ProgramWindows.h"
#include "core/Globals.h"
#include "core/StartupWindowsPort.h"
#include "core/modMainStartup.h"
#include "model/ReportRunPort.h"
#include "model/clsTVN.h"
#include "report/ReportEngine.h"
#include "runtime/ui/QtMessageBoxService.h"
#include "ui/main/MainWindowAccess.h"
#include "ui/main/frmDatabase.h"
#include "ui/main/frmProgressbar.h"
#include "ui/main/InformationWindowsPort.h"
#include "ui/main/SplashWindowPort.h"
#include "ui/main/frmMain.h"
#include "ui/main/frmQuickStart.h"
#include "ui/main/frmSplash.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace {

// The splash window as the main window's load unloads it.
struct SplashWindow : SplashWindowPort {
    void Unload() override { frmSplash::Unload(); }
};

struct QuickStartWindow : QuickStartWindowPort {
    void ShowModal() override { frmQuickStart::Load().exec(); }
    void ShowModeless() override { frmQuickStart::Load().show(); }
};

QPointer<frmMain>& MainWindow() {
    static QPointer<frmMain> window;
    return window;
}

void ShowMainWindow() {
    if (!MainWindow()) {
        auto* window = new frmMain();
        window->setAttribute(Qt::WA_DeleteOnClose);
        static SplashWindow splash;
        static QuickStartWindow quickStart;
        frmMain::Ports ports = app::MainWindowPorts();
        ports.Splash = &splash;
        ports.QuickStart = &quickStart;
        window->SetPorts(ports);
        MainWindow() = window;
        // Without a window manager to maximise it, it takes the screen itself.
        if (QScreen* screen = QGuiApplication::primaryScreen())
            window->setGeometry(screen->availableGeometry());
        window->MDIForm_Load();
        return;
    }
    MainWindow()->show();
}

class StartupWindows : public core::StartupWindowsPort {
public:
    void ShowSplash() override { frmSplash::Load().ShowSplash(); }
    void UnloadMainWindow() override {
        if (MainWindow())
            MainWindow()->unloadThis();
        else
            gPlanner.reset();
    }
    bool MainWindowOpen() override {
        QWidget* w = ui::MainWindowWidget();
        return w && w->isVisible();
    }
    void CloseMainWindow() override {
        // After the handler that asked has returned, as the user's own close would come.
        if (QWidget* w = ui::MainWindowWidget())
            QMetaObject::invokeMethod(w, "close", Qt::QueuedConnection);
    }
};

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
    QApplication app(argc, argv);
    ui::UseProgramFont();

    rt::ui::QtMessageBoxService boxes;
    rt::ui::SetMessageBoxService(&boxes);
    StartupWindows windows;
    core::SetStartupWindowsPort(&windows);
    ui::DatabaseLocationDialog locationDialog;
    core::SetDatabaseLocationPort(&locationDialog);
    ProgressWindowService progressWindow;
    SetProgressWindowPort(&progressWindow);
    SetReportRunPort(&Reports());
    app::InstallProgramWindows();
    ui::SetMainWindowAccess({ShowMainWindow, [] { return static_cast<QWidget*>(MainWindow().data()); }});

    if (const int ms = qEnvironmentVariableIntValue("TORVANE_TEST_SPLASH_MS"); ms > 0)
        frmSplash::SetTimerInterval(ms);
    CloseAsAUserWhenAsked();

    modMain::Main();
    int code = 0;
    bool windowOpen = false;
    for (QWidget* w : QApplication::topLevelWidgets())
        windowOpen = windowOpen || w->isVisible();
    if (windowOpen)
        code = app.exec();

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

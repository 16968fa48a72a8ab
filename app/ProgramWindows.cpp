#include "app/ProgramWindows.h"

#include "core/Globals.h"
#include "model/SavePlanNameDialogPort.h"
#include "model/clsTVN.h"
#include "report/ReportEngine.h"
#include "ui/common/ModalRunner.h"
#include "ui/main/InformationWindowsPort.h"
#include "ui/main/MainWindowAccess.h"
#include "ui/main/NewPlanConfirmationPort.h"
#include "ui/main/PlanDialogPorts.h"
#include "ui/main/PlanEntryWindowPort.h"
#include "ui/main/PlanWindowCommandsPort.h"
#include "ui/main/ReportFormsPort.h"
#include "ui/main/SplashWindowPort.h"
#include "ui/main/frmDeleteplan.h"
#include "ui/main/frmOpenFiles.h"
#include "ui/main/frmQuickStart.h"
#include "ui/main/frmSavePlanName.h"
#include "ui/main/frmSplash.h"
#include "ui/main/info/Co2ListWindows.h"
#include "ui/main/info/InfoWindow.h"
#include "ui/main/info/InfoWindows.h"
#include "ui/plan/AccessoriesDialogAccess.h"
#include "ui/plan/PlanMainWindowPort.h"
#include "ui/plan/frmAccessories.h"
#include "ui/plan/frmVehicle.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace app {

namespace {

// The main window's commands on the plan entry window.
struct PlanWindowCommands : PlanWindowCommandsPort {
    bool Loaded() const override { return frmVehicle::Existing() != nullptr; }
    bool Unload() override {
        frmVehicle* window = frmVehicle::Existing();
        return !window || window->CloseWindow();
    }
    void dtpRegDate_Change() override { frmVehicle::Instance().dtpRegDate_Change(); }
    void OpenNumberedInstance() override { frmVehicle::Instance().newInput(); }
    void ShowSharedRows() override {
        if (frmVehicle* window = frmVehicle::Existing())
            window->ShowSharedRows();
    }
};

// The plan dialogs' way into the plan entry window.
struct PlanEntryWindow : ui::PlanEntryWindowPort {
    bool Start(int mode) override { return frmVehicle::StartWindow(frmVehicle::Existing(), mode); }
    void GetMainData() override { frmVehicle::Instance().GetMainData(); }
    void ShowTab(int tab) override { frmVehicle::Instance().ShowTab(tab); }
    void Show() override {
        // A window whose making failed in Start is not made again just to be shown.
        if (frmVehicle* window = frmVehicle::Existing())
            window->Show();
    }
};

// The plan entry window's way into the main window's commands and window area.
struct PlanMainWindow : ui::PlanMainWindowPort {
    static void Enable(std::initializer_list<const char*> names, bool enabled) {
        if (frmMain* main = frmMain::Instance())
            for (const char* name : names)
                if (auto* action = main->findChild<QAction*>(QString::fromLatin1(name)))
                    action->setEnabled(enabled);
    }
    void SetSaveReplicateEnabled(bool enabled) override {
        Enable({"mnuSave", "mnuReplicate", "tlbTop_Save", "tlbTop_Replicate"}, enabled);
    }
    void SetDeleteEnabled(bool enabled) override { Enable({"mnuDlelete"}, enabled); }
    void SetCloseEnabled(bool enabled) override { Enable({"mnuClose"}, enabled); }
    QMdiArea* PlanArea() override {
        frmMain* main = frmMain::Instance();
        return main ? &main->MdiArea() : nullptr;
    }
};

// The open or new plan dialog: one at a time; it deletes itself when closed. It opens on "New" unless
// the "Existing" tab was asked for.
struct OpenFilesDialog : OpenFilesDialogPort {
    QPointer<frmOpenFiles> dialog;
    int nextTab = 1;
    frmOpenFiles& Dialog() {
        if (!dialog)
            dialog = new frmOpenFiles(frmMain::Instance());
        dialog->SelectTab(nextTab);
        nextTab = 1;
        return *dialog;
    }
    void ShowModal() override { ui::RunModal(Dialog()); }
    void ShowModeless() override {
        frmOpenFiles& d = Dialog();
        d.show();
        d.raise();
        d.activateWindow();
    }
    void Close() override {
        if (dialog)
            dialog->close();
    }
    void Refresh() override {
        if (dialog)
            dialog->RefreshList();
    }
    void SelectExistingTab() override {
        nextTab = 2;
        if (dialog)
            dialog->SelectTab(nextTab);
    }
};

struct NewPlanConfirmation : CustomerDetailsDialogPort {
    void Start(int32_t mode) override { ui::NewPlanConfirmation().Start(mode); }
    void ShowModal() override { ui::NewPlanConfirmation().ShowModal(); }
};

struct DeletePlanDialog : DeletePlanDialogPort {
    void ShowModal() override {
        auto* dialog = new frmDeleteplan(frmMain::Instance());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        ui::RunModal(*dialog);
    }
};

struct InformationWindows : InformationWindowsPort {
    QWidget& CO2ListWindow() override { return info::Instance<frmCO2_75>(); }
    void UnloadMileageRateFinder() override { info::UnloadMileageRateFinder(); }
};

struct ReportForms : ReportFormsPort {
    void InfoRequest(bool PrintReport) override { Reports().InfoRequest(PrintReport); }
};

// The CO2 lists' Print button prints the CO2 list workbook.
struct Co2ListPrinter : info::Co2ListPrintPort {
    void OpenCo2_120(bool PrintReport) override { Reports().OpenCo2_120(PrintReport); }
};

PlanWindowCommands planWindowCommands;
PlanEntryWindow planEntryWindow;
PlanMainWindow planMainWindow;
OpenFilesDialog openFilesDialog;
NewPlanConfirmation newPlanConfirmation;
DeletePlanDialog deletePlanDialog;
InformationWindows informationWindows;
ReportForms reportForms;
Co2ListPrinter co2ListPrinter;

// The plan-name dialog lives for the program's life, as saving and replicating reach it at any time.
QPointer<frmSavePlanName>& SavePlanNameWindow() {
    static QPointer<frmSavePlanName> window;
    return window;
}

// The splash window as the main window's load unloads it.
struct SplashWindow : SplashWindowPort {
    void Unload() override { frmSplash::Unload(); }
};

struct QuickStartWindow : QuickStartWindowPort {
    void ShowModal() override { ui::RunModal(frmQuickStart::Load()); }
    void ShowModeless() override { frmQuickStart::Load().show(); }
};

QPointer<frmMain>& MainWindow() {
    static QPointer<frmMain> window;
    return window;
}

// Makes the main window on its first showing and opens its first dialogs; later calls show it.
void ShowMainWindow() {
    if (!MainWindow()) {
        auto* window = new frmMain();
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->SetPorts(MainWindowPorts());
        MainWindow() = window;
        // Without a window manager to maximise it, it takes the screen itself.
        if (QScreen* screen = QGuiApplication::primaryScreen())
            window->setGeometry(screen->availableGeometry());
        window->MDIForm_Load();
        return;
    }
    MainWindow()->show();
}

} // namespace

void InstallProgramWindows() {
    ui::SetPlanEntryWindowPort(&planEntryWindow);
    ui::SetPlanMainWindowPort(&planMainWindow);
    frmVehicle::InstallProgramPorts();
    frmAccessories::InstallProgramPorts();
    if (!SavePlanNameWindow())
        SavePlanNameWindow() = new frmSavePlanName();
    SetSavePlanNameDialogPort(SavePlanNameWindow().data());
    info::SetCo2ListPrintPort(&co2ListPrinter);
}

void RemoveProgramWindows() {
    info::SetCo2ListPrintPort(nullptr);
    if (frmVehicle* window = frmVehicle::Existing())
        delete window;
    frmAccessories::Unload();
    ui::SetAccessoriesDialogPort(nullptr);
    SetSavePlanNameDialogPort(nullptr);
    delete SavePlanNameWindow().data();
    ui::SetPlanMainWindowPort(nullptr);
    ui::SetPlanEntryWindowPort(nullptr);
}

frmMain::Ports MainWindowPorts() {
    frmMain::Ports ports;
    ports.PlanWindow = &planWindowCommands;
    ports.Accessories = &frmAccessories::MainWindowPort();
    ports.OpenFiles = &openFilesDialog;
    ports.CustomerDetails = &newPlanConfirmation;
    ports.DeletePlan = &deletePlanDialog;
    ports.Information = &informationWindows;
    ports.ReportForms = &reportForms;
    static SplashWindow splash;
    static QuickStartWindow quickStart;
    ports.Splash = &splash;
    ports.QuickStart = &quickStart;
    return ports;
}

void InstallMainWindowAccess() {
    ui::SetMainWindowAccess({ShowMainWindow, [] { return static_cast<QWidget*>(MainWindow().data()); }});
}

void StartupWindows::ShowSplash() {
    frmSplash::Load().ShowSplash();
}
void StartupWindows::UnloadMainWindow() {
    if (MainWindow())
        MainWindow()->unloadThis();
    else
        gPlanner.reset();
}
bool StartupWindows::MainWindowOpen() {
    QWidget* w = ui::MainWindowWidget();
    return w && w->isVisible();
}
void StartupWindows::CloseMainWindow() {
    // After the handler that asked has returned, as the user's own close would come.
    if (QWidget* w = ui::MainWindowWidget())
        QMetaObject::invokeMethod(w, "close", Qt::QueuedConnection);
}

} // namespace app

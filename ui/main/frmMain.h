#pragma once

#include <QMainWindow>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class BackupComponent;
class CustomerDetailsDialogPort;
class DeletePlanDialogPort;
class InformationWindowsPort;
class OpenFilesDialogPort;
class PlanWindowCommandsPort;
class QuickStartWindowPort;
class ReportFormsPort;
class SplashWindowPort;
class QAction;
class QDialog;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QToolBar;
namespace ui {
class AccessoriesDialogPort;
}

// The main window: holds the plan window and the reference windows as children and carries every
// command on plans, reports, the database and help.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    // The other windows, reached through their ports (not owned; any may be left null, and a
    // command that needs a missing one does nothing).
    struct Ports {
        PlanWindowCommandsPort* PlanWindow = nullptr;
        ui::AccessoriesDialogPort* Accessories = nullptr;
        OpenFilesDialogPort* OpenFiles = nullptr;
        CustomerDetailsDialogPort* CustomerDetails = nullptr;
        DeletePlanDialogPort* DeletePlan = nullptr;
        QuickStartWindowPort* QuickStart = nullptr;
        InformationWindowsPort* Information = nullptr;
        ReportFormsPort* ReportForms = nullptr;
        SplashWindowPort* Splash = nullptr;
    };

    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    void SetPorts(const Ports& ports) { ports_ = ports; }
    const Ports& GetPorts() const { return ports_; }

    // How a modal dialog of this window is run; tests replace it so that nothing waits on a modal.
    void SetModalRunner(std::function<int(QDialog&)> runner);

    // The one main window while it exists; null otherwise.
    static frmMain* Instance();

    // The plan window's load switches the plan commands on, its unload off. On switches Delete on
    // as well; off leaves Delete as it is.
    void SwitchPlanCommands(bool on);
    // Shows a window as a child of this window (once; later calls bring it to the front).
    QMdiSubWindow* ShowChild(QWidget& window);
    QMdiArea& MdiArea() { return *mdiArea_; }

    bool Exiting = false;
    std::unique_ptr<BackupComponent> Backup;

public slots:
    // Shows the window and opens the first dialogs; the splash window calls it once.
    void MDIForm_Load();

    void mnuClose_Click();
    void CreateEmployeeReport();
    void unloadThis();
    void CallHelp();
    void NewPlanner();
    void OpenPlanner();
    void SavePlanner();
    void SetTabButtonLabels() {}

    void mnuNew_Click() { NewPlanner(); }
    void mnuOpen_Click() { OpenPlanner(); }
    void mnuSave_Click() { SavePlanner(); }
    void mnuReplicate_Click();
    void mnuDlelete_Click();
    void mnuExit_Click();
    void mnuInfoRequest_Click();
    void mnuEmployeeReports_Click() { CreateEmployeeReport(); }
    void mnuQuickReport_Click();
    void mnuCO2_Click();
    void mnuDatabase_Click();
    void mnuUpdateFolder_Click();
    void mnuBackup_Click() { BackupRestore(0); }
    void mnuRestore_Click() { BackupRestore(1); }
    void mnuTileHorz_Click();
    void mnuTileVert_Click();
    void mnuCascade_Click();
    void mnuQuickStart_Click();
    void mnuHelpButton_Click();
    void mnuAbout_Click();
    void tlbTop_ButtonClick(const QString& tag);

    // Operations that no command reaches; the program or a test may call them.
    void EnableTabs();
    void ShowQuickQuote();
    void QuoteCommand(int16_t Index); // 0 shows the quick quote window; other indexes do nothing
    void StartCommandClick(int16_t Index) { StartCommand(Index); }
    // 0: the system assumptions editor, modeless; 1: EditCustomer; 2: the plan window on a new plan.
    void StartCommand(int16_t Index);
    // The new plan confirmation in edit mode on the open plan's customer, picked first when the plan
    // holds none.
    void EditCustomer();
    void StartNewPlanWindow();
    void ShowUserDetails();       // modeless
    void ShowLogoSettings();      // modal
    void ShowAddPlan();           // the new plan confirmation in add mode, modal
    void ShowSystemAssumptions(); // modal
    // A further, numbered plan window when the toolbar button's key is "tblNew"; otherwise nothing.
    void OpenExtraPlanWindow(const QString& buttonKey);

public:
    // Moves Source so that its right edge sits at X.
    static void BorderDragDrop(QWidget& Source, float X);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void BuildMenus();
    void BuildToolbar();
    QAction* MenuItem(QMenu& menu, const char* name, const QString& caption, void (frmMain::*slot)(),
                      const QKeySequence& shortcut = {});
    void FillWindowMenu();
    void Tile(bool horizontally);

    bool MDIForm_QueryUnload();
    void MDIForm_Unload();
    void BackupRestore(int16_t mode);
    void CloseDatabase();
    void ReopenDatabase();
    void RunReport(int16_t request);
    // Unloads the plan window when there is one; false when its save question was cancelled.
    bool UnloadPlanWindow();
    // After a save, which may have kept another copy's shared rows.
    void ShowSharedRows();
    // Lets the open plan go through the closing rule's question and unloads its window; false when the
    // user kept it.
    bool ClosePlan();
    void ReplacePlanner();
    int RunModal(QDialog& dialog);

    Ports ports_;
    std::function<int(QDialog&)> modalRunner_;
    QMdiArea* mdiArea_ = nullptr;
    QToolBar* tlbTop_ = nullptr;
    QMenu* mnuWindow_ = nullptr;
    QMenu* mnuHelp_ = nullptr;
    bool loaded_ = false;
    bool unloaded_ = false;
};

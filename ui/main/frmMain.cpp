/*
 * The application's MDI main window: it builds the File, Report, Tools, Window and Help menus and
 * a toolbar, then sends each command to the plan object gPlanner or to a dialog reached through
 * ports_, any of which may be absent. Closing, opening, changing the database and restoring a
 * backup all pass the open plan through AskToSaveOpenPlan and UnloadPlanWindow first, and then
 * replace gPlanner with a fresh object. The globals gPlanSaved, gDatabasePath and Exiting, with
 * the flags loaded_ and unloaded_, carry state between these steps. The constructor must run
 * BuildMenus before BuildToolbar, and MDIForm_Load runs once the window is to be shown.
 */
#include "ui/main/frmMain.h"

#include "calc/clsCalculations.h"
#include "calc/clsReport.h"
#include "core/DatabaseLocationPort.h"
#include "core/ErrorLocation.h"
#include "core/Globals.h"
#include "core/PlanDatabase.h"
#include "core/TaxYearRates.h"
#include "core/modMain.h"
#include "core/modMain_Database.h"
#include "model/RecordChoices.h"
#include "model/SavePlanNameDialogPort.h"
#include "model/clsCustomer.h"
#include "model/clsFirm.h"
#include "model/clsSystemAssumptions.h"
#include "model/clsTVN.h"
#include "model/modMain_Plan.h"
#include "outside/UpdateAgent.h"
#include "runtime/app/AppInfo.h"
#include "runtime/db/Database.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/num/Parse.h"
#include "runtime/num/Rounding.h"
#include "runtime/ui/MessageBox.h"
#include "ui/common/FormHelpers.h"
#include "ui/common/ModalRunner.h"
#include "ui/main/AccessoriesDialogPort.h"
#include "ui/main/InformationWindowsPort.h"
#include "ui/main/NewPlanConfirmationPort.h"
#include "ui/main/PlanDialogPorts.h"
#include "ui/main/PlanEntryWindowPort.h"
#include "ui/main/PlanWindowCommandsPort.h"
#include "ui/main/ReportFormsPort.h"
#include "ui/main/SplashWindowPort.h"
#include "ui/main/ToolbarIcons.h"
#include "ui/main/frmAbout.h"
#include "ui/main/frmLogoSettings.h"
#include "ui/main/frmQuote.h"
#include "ui/main/frmSystemAssumptions.h"
#include "ui/main/frmUserDetails.h"
#include "ui/outside/BackupComponent.h"
#include "ui/outside/RecordSelectorDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace {

using rt::ui::Answer;
using rt::ui::Buttons;
using rt::ui::Icon;

// The window that Instance reports. The constructor sets it and the destructor clears it.
frmMain* gMainWindow = nullptr;

// The main window's help topic, which the help commands and F1 open.
constexpr int kMainHelpTopic = 101;

// Raises errObjectNotSet when no plan object exists. Callers inside Guarded then get an error
// report instead of dereferencing null.
clsTVN& Planner() {
    if (!gPlanner)
        rt::Raise(rt::errObjectNotSet);
    return *gPlanner;
}

// Runs a command; an error that reaches it goes to the error reporter under location.
template <class F> void Guarded(const QString& location, F&& command) {
    // Only rt::RuntimeError is caught here; any other exception leaves the command unhandled.
    try {
        command();
    } catch (const rt::RuntimeError& e) {
        modMain::ReportError(e, location);
    }
}

// Property names set on toolbar actions. The tag is read back at click time to choose the command,
// and HelpContextID is set on the Help menu.
const char* const kKeyProperty = "key";
const char* const kTagProperty = "tag";
const char* const kHelpContextProperty = "HelpContextID";

} // namespace

// Menus are built before the toolbar because the toolbar looks up the Save and Replicate menu
// items by object name.
frmMain::frmMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Torvane"));
    // 11715 x 8190 twips as designed; shown maximised.
    resize(781, 546);
    mdiArea_ = new QMdiArea(this);
    mdiArea_->setObjectName(QStringLiteral("mdiArea"));
    // Grey until MDIForm_Load sets the blue background.
    mdiArea_->setBackground(QColor(0x80, 0x80, 0x80));
    setCentralWidget(mdiArea_);
    BuildMenus();
    BuildToolbar();
    // Registered before the close action, which captures this window.
    gMainWindow = this;
    // Before the window is shown only the plan goes, as at unloadThis.
    modMain::SetCloseMainWindowAction([this] { return !loaded_ || close(); });
}

// The registration is cleared only if it is still this window's, so destroying another frmMain
// leaves the live window and its close action in place.
frmMain::~frmMain() {
    if (gMainWindow == this) {
        gMainWindow = nullptr;
        modMain::SetCloseMainWindowAction({});
    }
}

frmMain* frmMain::Instance() {
    return gMainWindow;
}

// An empty runner restores ui::RunModal, which is the path RunModal takes when none is set.
void frmMain::SetModalRunner(std::function<int(QDialog&)> runner) {
    modalRunner_ = std::move(runner);
}

int frmMain::RunModal(QDialog& dialog) {
    if (modalRunner_)
        return modalRunner_(dialog);
    return ui::RunModal(dialog);
}

// The object name is what findChild looks for later. A null slot leaves the item with no handler,
// as with the hidden recent-files placeholder.
QAction* frmMain::MenuItem(QMenu& menu, const char* name, const QString& caption, void (frmMain::*slot)(),
                           const QKeySequence& shortcut) {
    QAction* action = menu.addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    if (slot)
        connect(action, &QAction::triggered, this, [this, slot] {
            // Every menu command runs this first, as the toolbar buttons do.
            ui::FinishEntryInHand();
            (this->*slot)();
        });
    return action;
}

// Save, Replicate and Delete start disabled, and SwitchPlanCommands turns them on once a plan is
// open. Renaming any object name here breaks the findChild lookups in SwitchPlanCommands and
// BuildToolbar; "mnuDlelete" is matched exactly.
void frmMain::BuildMenus() {
    QMenuBar* bar = menuBar();
    auto separator = [](QMenu& menu, const char* name) {
        QAction* line = menu.addSeparator();
        line->setObjectName(QString::fromLatin1(name));
        return line;
    };

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    MenuItem(*file, "mnuNew", QStringLiteral("&New..."), &frmMain::mnuNew_Click,
             QKeySequence(QStringLiteral("Ctrl+N")));
    MenuItem(*file, "mnuOpen", QStringLiteral("&Open..."), &frmMain::mnuOpen_Click,
             QKeySequence(QStringLiteral("Ctrl+O")));
    MenuItem(*file, "mnuClose", QStringLiteral("&Close"), &frmMain::mnuClose_Click);
    separator(*file, "mnuLineFile");
    MenuItem(*file, "mnuSave", QStringLiteral("&Save..."), &frmMain::mnuSave_Click,
             QKeySequence(QStringLiteral("Ctrl+S")))
        ->setEnabled(false);
    MenuItem(*file, "mnuReplicate", QStringLiteral("&Replicate..."), &frmMain::mnuReplicate_Click,
             QKeySequence(QStringLiteral("Ctrl+R")))
        ->setEnabled(false);
    MenuItem(*file, "mnuDlelete", QStringLiteral("&Delete..."), &frmMain::mnuDlelete_Click,
             QKeySequence(QStringLiteral("Ctrl+D")))
        ->setEnabled(false);
    separator(*file, "mnuLineFile2");
    // A hidden item with no handler, kept together with the hidden separator after it.
    MenuItem(*file, "mnuRecentFiles(0)", QString(), nullptr)->setVisible(false);
    separator(*file, "mnuLineFile3")->setVisible(false);
    MenuItem(*file, "mnuExit", QStringLiteral("E&xit"), &frmMain::mnuExit_Click);

    QMenu* report = bar->addMenu(QStringLiteral("&Report"));
    report->setObjectName(QStringLiteral("mnuReport"));
    MenuItem(*report, "mnuInfoRequest", QStringLiteral("&Information Request Form..."),
             &frmMain::mnuInfoRequest_Click);
    MenuItem(*report, "mnuEmployeeReports", QStringLiteral("View &Report..."),
             &frmMain::mnuEmployeeReports_Click);
    MenuItem(*report, "mnuQuickReport", QStringLiteral("View Report && &Workings..."),
             &frmMain::mnuQuickReport_Click);

    QMenu* tools = bar->addMenu(QStringLiteral("&Tools"));
    tools->setObjectName(QStringLiteral("mnuOptions"));
    MenuItem(*tools, "mnuCO2", QStringLiteral("Vehicles &CO2 < 75 g/km..."), &frmMain::mnuCO2_Click);
    separator(*tools, "mnuDash");
    MenuItem(*tools, "mnuDatabase", QStringLiteral("&Database Setting..."), &frmMain::mnuDatabase_Click);
    MenuItem(*tools, "mnuUpdateFolder", QStringLiteral("Update Folder Setting..."),
             &frmMain::mnuUpdateFolder_Click)
        ->setVisible(false);
    separator(*tools, "mnuLineFile4");
    MenuItem(*tools, "mnuBackup", QStringLiteral("&Backup"), &frmMain::mnuBackup_Click);
    MenuItem(*tools, "mnuRestore", QStringLiteral("&Restore"), &frmMain::mnuRestore_Click);

    mnuWindow_ = bar->addMenu(QStringLiteral("&Window"));
    mnuWindow_->setObjectName(QStringLiteral("mnuWindow"));
    // The menu is rebuilt each time it opens, so its list always matches the child windows open at
    // that moment.
    connect(mnuWindow_, &QMenu::aboutToShow, this, &frmMain::FillWindowMenu);
    // Filled once here so the menu has its three arrangement items before it is first opened.
    FillWindowMenu();

    mnuHelp_ = bar->addMenu(QStringLiteral("&Help"));
    mnuHelp_->setObjectName(QStringLiteral("mnuHelp"));
    MenuItem(*mnuHelp_, "mnuQuickStart", QStringLiteral("&Quick Start..."), &frmMain::mnuQuickStart_Click);
    MenuItem(*mnuHelp_, "mnuHelpButton", QStringLiteral("&Help..."), &frmMain::mnuHelpButton_Click);
    separator(*mnuHelp_, "mnuLine1");
    MenuItem(*mnuHelp_, "mnuAbout", QStringLiteral("&About Torvane..."), &frmMain::mnuAbout_Click);
}

// The three arrangement items, then one item per open child window.
void frmMain::FillWindowMenu() {
    // Clears every item, including the numbered child items and their connections, before adding
    // them again.
    mnuWindow_->clear();
    MenuItem(*mnuWindow_, "mnuTileHorz", QStringLiteral("Tile &Horizontally"), &frmMain::mnuTileHorz_Click);
    MenuItem(*mnuWindow_, "mnuTileVert", QStringLiteral("Tile Vertically"), &frmMain::mnuTileVert_Click);
    MenuItem(*mnuWindow_, "mnuCascade", QStringLiteral("&Cascade"), &frmMain::mnuCascade_Click);
    const auto children = mdiArea_->subWindowList();
    if (children.isEmpty())
        return;
    mnuWindow_->addSeparator();
    int number = 1;
    for (QMdiSubWindow* child : children) {
        // Cut at its end as a title bar cuts a title too long for it: a name of hundreds of characters
        // would make the menu as wide as the screen.
        QString caption =
            mnuWindow_->fontMetrics().elidedText(child->windowTitle(), Qt::ElideRight, width() / 2);
        // A caption's own "&" is shown, not taken for a shortcut mark.
        caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // Numbered from 1, so the digit is the item's mnemonic. For example, the second child
        // titled "Plan" shows as "&2 Plan".
        QAction* item = mnuWindow_->addAction(QStringLiteral("&%1 %2").arg(number++).arg(caption));
        item->setCheckable(true);
        // Only the active child's item is checked.
        item->setChecked(child == mdiArea_->activeSubWindow());
        // Captures the child pointer, which is valid because the menu is rebuilt on every open.
        connect(item, &QAction::triggered, this, [this, child] { mdiArea_->setActiveSubWindow(child); });
    }
}

void frmMain::BuildToolbar() {
    tlbTop_ = new QToolBar(QStringLiteral("Toolbar"), this);
    tlbTop_->setObjectName(QStringLiteral("tlbTop"));
    tlbTop_->setMovable(false);
    tlbTop_->setFloatable(false);
    tlbTop_->setIconSize(QSize(16, 16));
    addToolBar(Qt::TopToolBarArea, tlbTop_);

    struct Button {
        const char* key;
        const char* tag;
        const char* tooltip;
        const char* image;
    };
    auto add = [this](const Button& b) {
        QAction* action = tlbTop_->addAction(ui::ToolbarIcon(QString::fromLatin1(b.image)), QString());
        action->setProperty(kKeyProperty, QString::fromLatin1(b.key));
        action->setProperty(kTagProperty, QString::fromLatin1(b.tag));
        action->setToolTip(QString::fromLatin1(b.tooltip));
        // The Preview button has an empty key, so it gets a fixed name. Its empty tag reaches the
        // last branch of tlbTop_ButtonClick.
        action->setObjectName(b.key[0] ? QStringLiteral("tlbTop_") + QString::fromLatin1(b.key)
                                       : QStringLiteral("tlbTop_Preview"));
        connect(action, &QAction::triggered, this, [this, action] {
            ui::FinishEntryInHand();
            tlbTop_ButtonClick(action->property(kTagProperty).toString());
        });
    };
    add({"New", "New", "New planner", "New"});
    add({"Open", "Open", "Open planner", "Open"});
    add({"Save", "Save", "Save planner", "Save"});
    add({"Replicate", "Replicate", "Replicate planner", "Replicate"});
    // An 8-pixel gap before the Preview button.
    auto* placeholder = new QWidget(tlbTop_);
    placeholder->setFixedWidth(8);
    tlbTop_->addWidget(placeholder);
    add({"", "", "", "Preview"});
    add({"Report", "Report", "Produce report", "Report"});
    tlbTop_->addSeparator();
    add({"Help", "Help", "Help", "Help"});

    // A button with a File menu item is enabled exactly when the item is.
    for (const char* key : {"Save", "Replicate"}) {
        // Looked up by the names given in BuildMenus: "mnuSave" pairs with "tlbTop_Save", and
        // "mnuReplicate" with "tlbTop_Replicate".
        auto* item = findChild<QAction*>(QStringLiteral("mnu") + QString::fromLatin1(key));
        auto* button = findChild<QAction*>(QStringLiteral("tlbTop_") + QString::fromLatin1(key));
        button->setEnabled(item->isEnabled());
        // From now on, any change to the item's enabled state sets the button's state too.
        connect(item, &QAction::enabledChanged, button, &QAction::setEnabled);
    }
}

// Turns Save, Replicate, Close and their buttons on or off together. Delete is only ever turned on
// here; switching off leaves it as it is.
void frmMain::SwitchPlanCommands(bool on) {
    for (const char* name : {"mnuSave", "mnuReplicate", "mnuClose", "tlbTop_Save", "tlbTop_Replicate"})
        if (auto* action = findChild<QAction*>(QString::fromLatin1(name)))
            action->setEnabled(on);
    if (on)
        if (auto* action = findChild<QAction*>(QStringLiteral("mnuDlelete")))
            action->setEnabled(true);
}

// A widget already inside a subwindow is shown and activated there instead of being wrapped a
// second time.
QMdiSubWindow* frmMain::ShowChild(QWidget& window) {
    for (QMdiSubWindow* child : mdiArea_->subWindowList()) {
        if (child->widget() == &window) {
            window.show();
            child->show();
            mdiArea_->setActiveSubWindow(child);
            return child;
        }
    }
    // The area takes a new subwindow for the widget.
    QMdiSubWindow* child = mdiArea_->addSubWindow(&window);
    window.show();
    child->show();
    return child;
}

// Moves the widget so that its right edge lands at X and its vertical position stays. For example,
// a width of 200 with X = 500 puts its left edge at 300.
void frmMain::BorderDragDrop(QWidget& Source, float X) {
    Source.move(static_cast<int>(X - static_cast<float>(Source.width())), Source.y());
}

// ---- Opening and closing -------------------------------------------------------------------------

void frmMain::MDIForm_Load() {
    try {
        // Exiting is cleared, and loaded_ is set so that the close action installed by the
        // constructor now really closes the window.
        mdiArea_->setBackground(QColor(8, 75, 140));
        Exiting = false;
        loaded_ = true;
        showMaximized();
        if (ports_.Splash)
            ports_.Splash->Unload();
        // A plan object that could not be made has said why in its own box: nothing here may say it again
        // as an object not set.
        if (!Planner().Built())
            return;
        Planner().Cleanup();
        // Quick Start opens at start-up unless the firm's contact name is "NoTip".
        if (Planner().Firm().ContactName() != QLatin1String("NoTip") && ports_.QuickStart)
            ports_.QuickStart->ShowModal();
        // Then the open-files dialog, modally.
        if (ports_.OpenFiles)
            ports_.OpenFiles->ShowModal();
    } catch (const rt::RuntimeError& e) {
        // Any runtime error during loading is reported under the main-window-load location.
        modMain::ReportError(e, QString::fromLatin1(ErrorLocation::MainWindowLoad));
    }
}

// Returns false only on Cancel. Yes sets Exiting before the backup, so BackupRestore keeps the
// database connection instead of closing and reopening it.
bool frmMain::MDIForm_QueryUnload() {
    const Answer answer = rt::ui::MsgBox(QStringLiteral("Take a Backup now?"), Buttons::YesNoCancel,
                                         Icon::Information, QStringLiteral("Backup"));
    if (answer == Answer::Cancel)
        return false;
    if (answer == Answer::Yes) {
        Exiting = true;
        BackupRestore(0);
    }
    return true;
}

void frmMain::closeEvent(QCloseEvent* event) {
    // Once unloaded, a further close is accepted at once without asking again.
    if (unloaded_) {
        event->accept();
        return;
    }
    // Exit and the close box alike: the save question first, then the backup question; Cancel at either
    // keeps the plan and its edits.
    const modMain::PlanCloseAnswer answer = modMain::AskToSaveOpenPlan();
    // Cancel at the save question stops the close.
    if (!modMain::MayClosePlan(answer)) {
        event->ignore();
        return;
    }
    if (!MDIForm_QueryUnload()) {
        // After a "don't save" answer followed by Cancel at the backup question, gPlanSaved goes
        // back to false, so the plan still counts as having unsaved edits.
        if (answer == modMain::PlanCloseAnswer::Discarded)
            gPlanSaved = false;
        event->ignore();
        return;
    }
    // A plan window that refuses to unload also keeps the main window open.
    if (!UnloadPlanWindow()) {
        event->ignore();
        return;
    }
    // Children close first, then the plan object goes, and only then is the window marked as
    // unloaded.
    mdiArea_->closeAllSubWindows();
    MDIForm_Unload();
    unloaded_ = true;
    event->accept();
}

void frmMain::MDIForm_Unload() {
    try {
        // Destroying the plan object here can raise; such an error is shown in its own box with
        // its number as the title.
        gPlanner.reset();
        if (ports_.Information)
            ports_.Information->UnloadMileageRateFinder();
    } catch (const rt::RuntimeError& e) {
        rt::ui::MsgBox(QStringLiteral("Error occurred while exiting TVN- ") + e.Description(),
                       Buttons::OKOnly, Icon::Critical, QString::number(e.Number()));
    }
}

void frmMain::mnuExit_Click() {
    close();
}

void frmMain::unloadThis() {
    // Before the window was ever shown there is nothing to close: only the plan goes.
    if (!loaded_) {
        // The plan object is reset directly because there is no shown window to close.
        gPlanner.reset();
        return;
    }
    mnuExit_Click();
}

// ---- Plan commands ---------------------------------------------------------------------------------

bool frmMain::UnloadPlanWindow() {
    // True when there is no plan window port; otherwise the plan window's own answer decides.
    return !ports_.PlanWindow || ports_.PlanWindow->Unload();
}

bool frmMain::ClosePlan() {
    // False when the save question is cancelled or the plan window will not unload. On success the
    // plan counts as saved and its commands are switched off.
    if (!modMain::MayClosePlan(modMain::AskToSaveOpenPlan()) || !UnloadPlanWindow())
        return false;
    gPlanSaved = true;
    SwitchPlanCommands(false);
    return true;
}

// The old object is destroyed before the new one is built, so two never exist at once.
void frmMain::ReplacePlanner() {
    gPlanner.reset();
    gPlanner = std::make_unique<clsTVN>();
}

void frmMain::NewPlanner() {
    Guarded(QStringLiteral("frmMain.NewPlanner"), [this] {
        // A plan object that could not be made is made afresh; where it still cannot be, its box said why.
        if (!Planner().Built()) {
            // A failed plan object gets one more try; a second failure ends the command quietly.
            ReplacePlanner();
            if (!Planner().Built())
                return;
        }
        // Run only on a plan object that was built.
        Planner().Cleanup();
        // The plan in hand makes way only once Add confirms the new plan: Cancel there, or at the save
        // question, keeps it and its window as they are.
        const auto makeWay = [this] {
            if (!UnloadPlanWindow())
                return false;
            if (auto* dialog = SavePlanNameDialog())
                dialog->Unload();
            // Runs only after the plan window has unloaded, so the window never shows a replaced
            // object.
            ReplacePlanner();
            if (!Planner().Built())
                return false;
            // The main pool's writing-down rate of the last tax year held.
            Planner().Assumptions().setCapitalAllowances(
                core::rates::WritingDownRate(core::rates::kLastYear, false));
            return true;
        };
        // Without the customer dialog there is nothing to confirm, so the plan makes way at once.
        if (!ports_.CustomerDetails) {
            makeWay();
            return;
        }
        // The customer dialog calls this on confirmation. Forget's destructor unregisters it on
        // every way out of this block, including an exception.
        ui::SetMakeWayForNewPlan(makeWay);
        const struct Forget {
            ~Forget() { ui::SetMakeWayForNewPlan({}); }
        } forget;
        ports_.CustomerDetails->Start(pdmAdd);
        ports_.CustomerDetails->ShowModal();
    });
}

void frmMain::OpenPlanner() {
    try {
        // Cancel, or a plan window that will not unload, leaves everything as it is.
        const modMain::PlanCloseAnswer answer = modMain::AskToSaveOpenPlan();
        if (!modMain::MayClosePlan(answer) || !UnloadPlanWindow())
            return;
        if (answer == modMain::PlanCloseAnswer::Saved) {
            if (auto* dialog = SavePlanNameDialog())
                dialog->Unload();
        } else {
            // After any answer other than Saved, the plan is closed through mnuClose_Click, which
            // also replaces the plan object.
            mnuClose_Click();
            gPlanSaved = true;
        }
        Planner().Cleanup();
        if (ports_.OpenFiles) {
            // The dialog opens modelessly on its tab for existing plans.
            ports_.OpenFiles->SelectExistingTab();
            ports_.OpenFiles->ShowModeless();
        }
    } catch (const rt::RuntimeError& e) {
        modMain::ReportError(e, QString::fromLatin1(ErrorLocation::OpenPlanner));
    }
}

void frmMain::mnuClose_Click() {
    Guarded(QStringLiteral("frmMain.mnuClose_Click"), [this] {
        // A plan window that is loaded but refuses to unload stops the close; with no window
        // loaded, the plan object is still replaced.
        if (ports_.PlanWindow && ports_.PlanWindow->Loaded() && !ports_.PlanWindow->Unload())
            return;
        gPlanSaved = true;
        ReplacePlanner();
        SwitchPlanCommands(false);
    });
}

void frmMain::SavePlanner() {
    if (auto* dialog = SavePlanNameDialog()) {
        dialog->SetCaption(QStringLiteral("Save"));
        // Shared rows are refreshed only when the save dialog reports true.
        if (dialog->ShowModal())
            ShowSharedRows();
    }
}

void frmMain::mnuReplicate_Click() {
    Guarded(QStringLiteral("frmMain.mnuReplicate_Click"), [this] {
        // Rows are refreshed only when ReplicateRecord reports success.
        if (Planner().ReplicateRecord())
            ShowSharedRows();
    });
}

void frmMain::ShowSharedRows() {
    if (ports_.PlanWindow)
        ports_.PlanWindow->ShowSharedRows();
}

void frmMain::mnuDlelete_Click() {
    if (!ports_.DeletePlan)
        return;
    // Runs modally; the refresh below happens after it closes, whatever the outcome.
    ports_.DeletePlan->ShowModal();
    // The open dialog may be up beside it, listing a plan that is gone.
    if (ports_.OpenFiles)
        ports_.OpenFiles->Refresh();
}

// ---- Report, tool and help commands ----------------------------------------------------------------

void frmMain::RunReport(int16_t request) {
    // Both report commands are reported under the same location; request is 4 for the Report
    // button and 1 for View Report & Workings.
    Guarded(QStringLiteral("frmMain.CreateEmployeeReport"), [this, request] {
        // Without a plan the checks below would judge an empty one and name a fault the user never made.
        if (!ports_.PlanWindow || !ports_.PlanWindow->Loaded()) {
            rt::ui::MsgBox(QStringLiteral("A report is made from the plan that is open. Open a plan first "
                                          "(File, Open), or start a new one (File, New)."),
                           Buttons::OKOnly, Icon::Information, QStringLiteral("View Report"));
            return;
        }
        if (ports_.PlanWindow)
            ports_.PlanWindow->dtpRegDate_Change();
        if (ports_.Accessories) {
            core::TextBoxPort& box = ports_.Accessories->txtlessVat();
            double lessVat = 0;
            // Blank or all-space text counts as 0 without parsing. Text that fails to parse is
            // flagged on its box, and no report is made.
            if (!box.Text().trimmed().isEmpty()) {
                try {
                    lessVat = rt::ParseNumber(box.Text());
                } catch (const rt::RuntimeError& e) {
                    modMain::ShowInputError(e.Number(), e.Description(), box);
                    return;
                }
            }
            // Called with the parsed amount, or 0 when the box is blank.
            ports_.Accessories->UpdateAllSubs(lessVat);
        }
        Planner().DataValidations(request);
    });
}

void frmMain::CreateEmployeeReport() {
    RunReport(4);
}

void frmMain::mnuQuickReport_Click() {
    RunReport(1);
}

void frmMain::mnuInfoRequest_Click() {
    Guarded(QStringLiteral("frmMain.mnuInfoRequest_Click"), [this] {
        // The report file path is set to the application's path before the form is asked for.
        Planner().Calculations().Report().setReportFilePath(rt::AppPath());
        if (ports_.ReportForms)
            ports_.ReportForms->InfoRequest(false);
    });
}

void frmMain::mnuCO2_Click() {
    // The CO2 list is shown as a child window, reusing its subwindow if it already has one.
    if (ports_.Information)
        ShowChild(ports_.Information->CO2ListWindow());
}

void frmMain::mnuDatabase_Click() {
    Guarded(QStringLiteral("frmMain.mnuDatabase_Click"), [this] {
        core::DatabaseLocationPort* dialog = core::DatabaseLocation();
        // With no location dialog there is nothing to change, and no question is asked.
        if (!dialog)
            return;
        // The save question comes first; the plan itself is closed only once another file is chosen, so
        // a Cancel in the location dialog leaves it open as it was.
        const bool wasSaved = gPlanSaved;
        const modMain::PlanCloseAnswer answer = modMain::AskToSaveOpenPlan();
        if (!modMain::MayClosePlan(answer))
            return;
        const QString before = gDatabasePath;
        // Counts as moved only when the dialog is confirmed and the new path names a different
        // file; choosing the same file again closes nothing.
        const bool moved = dialog->ShowModal() == core::DatabaseLocationResult::Confirmed &&
                           !rt::db::Database::SameFile(before, gDatabasePath);
        if (!moved) {
            if (answer == modMain::PlanCloseAnswer::Discarded)
                gPlanSaved = wasSaved; // the edits not saved are still the plan's
            return;
        }
        // A plan belongs to the file it was loaded from: it goes before the other file is used.
        UnloadPlanWindow();
        gPlanSaved = true;
        SwitchPlanCommands(false);
        // Its list came from the other file.
        if (ports_.OpenFiles)
            ports_.OpenFiles->Close();
        // The old connection closes before CheckDatabase runs on the new file, and the fresh plan
        // object is made last.
        CloseDatabase();
        modMain::CheckDatabase();
        ReplacePlanner();
    });
}

void frmMain::mnuUpdateFolder_Click() {
    // An empty reason means the folder was recorded.
    if (const QString why = TheUpdateAgent().SetUpdateFolder(); !why.isEmpty())
        rt::ui::MsgBox(why + QStringLiteral("\n\nThe update folder is not recorded."), Buttons::OKOnly,
                       Icon::Exclamation, rt::ProductName());
}

void frmMain::BackupRestore(int16_t mode) {
    // Mode 0 backs up, and mode 1 restores.
    Guarded(mode == 0 ? QStringLiteral("frmMain.Backup") : QStringLiteral("frmMain.Restore"), [this, mode] {
        const QString title = mode == 0 ? QStringLiteral("Backup") : QStringLiteral("Restore");
        // Without a database path, neither operation is tried.
        if (gDatabasePath.trimmed().isEmpty()) {
            rt::ui::MsgBox(QStringLiteral("The location of the plan database is not set. Choose it under "
                                          "Tools, Database Setting, then try again."),
                           Buttons::OKOnly, Icon::Exclamation, title);
            return;
        }
        const bool restore = mode == 1;
        QString source;
        if (restore) {
            // The file first: a cancelled choice leaves the open plan alone.
            source = BackupComponent::ChooseBackupToRestore(gDatabasePath);
            if (source.isEmpty())
                return;
            // Asked before the plan is closed for nothing.
            if (BackupComponent::RefuseRestoreOver(gDatabasePath))
                return;
            if (rt::ui::MsgBox(QStringLiteral("Every plan in the plan database will be replaced by the "
                                              "plans of the backup\n") +
                                   source + QStringLiteral("\nRestore this backup?"),
                               Buttons::YesNo, Icon::Exclamation, title, 2) != Answer::Yes)
                return;
            // The open plan may not exist in the restored file: it is closed first, with its question.
            if (!ClosePlan())
                return;
        }
        // A database the backup may not read is told once, and the plan's connection is left as it is.
        if (!restore && BackupComponent::RefuseBackupOf(gDatabasePath, core::DatabasePassword()))
            return;
        // Only a backup taken while exiting keeps the connection, and that connection is then
        // neither closed nor reopened. For example, Yes at the exit backup question sets Exiting,
        // so mode 0 returns straight after the backup.
        const bool keepConnection = Exiting && !restore;
        if (!keepConnection)
            CloseDatabase();
        // The component lives only for this one operation and is reset right after it.
        Backup = std::make_unique<BackupComponent>();
        if (restore)
            Backup->SetRestoreSource(source);
        QVariant result;
        Backup->BackupOrRestore(mode, rt::ProductName(), gDatabasePath, QStringLiteral("tvn.mdb"),
                                QStringLiteral("tvn.mdb"), core::DatabasePassword(), rt::ProductName(),
                                result);
        Backup.reset();
        if (keepConnection)
            return;
        if (!restore) {
            // After a plain backup, the plan object gets a new connection to the same file.
            ReopenDatabase();
            return;
        }
        // A backup of an earlier release lacks columns: it is brought up to date as at start-up, before
        // the fresh plan object reads it. The open dialog's list came from the file replaced.
        if (result.toBool()) {
            if (ports_.OpenFiles)
                ports_.OpenFiles->Close();
            modMain::CheckDatabase();
        }
        // Every restore ends with a fresh plan object reading the restored file.
        ReplacePlanner();
    });
}

void frmMain::CloseDatabase() {
    try {
        // Nothing is closed when there is no plan object or it has no database.
        if (gPlanner && gPlanner->PlanDatabase)
            gPlanner->PlanDatabase->Close();
    } catch (const rt::RuntimeError& e) {
        // The error is shown, not rethrown, so the callers carry on.
        rt::ui::MsgBox(QString::number(e.Number()) + QLatin1Char(' ') + e.Description());
    }
}

void frmMain::ReopenDatabase() {
    // Raises errObjectNotSet when no plan object exists.
    Planner().PlanDatabase = core::OpenPlanDatabase();
}

// Horizontally: one above the other, each the full width; vertically: side by side, full height.
void frmMain::Tile(bool horizontally) {
    const auto children = mdiArea_->subWindowList();
    if (children.isEmpty())
        return;
    // For example, a 900x600 area holding three children tiled horizontally gives each one
    // 900x200, placed at y = 0, 200 and 400. Pixels left over from the integer division stay
    // empty.
    const QSize area = mdiArea_->viewport()->size();
    const int n = static_cast<int>(children.size());
    const QSize each =
        horizontally ? QSize(area.width(), area.height() / n) : QSize(area.width() / n, area.height());
    QPoint at(0, 0);
    for (QMdiSubWindow* child : children) {
        // Restored from maximised or minimised first, so the new geometry applies.
        child->showNormal();
        // A window of fixed size keeps it (cut down, it would hide its buttons); it only moves.
        const QWidget* inside = child->widget();
        // A widget whose minimum and maximum sizes are equal counts as fixed size.
        if (inside && inside->minimumSize() == inside->maximumSize())
            child->move(at);
        else
            child->setGeometry(QRect(at, each));
        // The next slot starts below (horizontal tiling) or to the right (vertical tiling) of the
        // slot size, even for a fixed window that kept its own size.
        at += horizontally ? QPoint(0, each.height()) : QPoint(each.width(), 0);
    }
}

void frmMain::mnuTileHorz_Click() {
    Tile(true);
}

void frmMain::mnuTileVert_Click() {
    Tile(false);
}

void frmMain::mnuCascade_Click() {
    mdiArea_->cascadeSubWindows();
}

void frmMain::mnuQuickStart_Click() {
    if (ports_.QuickStart)
        ports_.QuickStart->ShowModeless();
}

void frmMain::CallHelp() {
    StandardFunctions::ShowHelpTopic(kMainHelpTopic, *this);
}

void frmMain::mnuHelpButton_Click() {
    // The Help menu records the main topic as its help context.
    mnuHelp_->setProperty(kHelpContextProperty, kMainHelpTopic);
    // The F1 key press is posted, so keyPressEvent handles it later, after CallHelp has already
    // run.
    QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier));
    CallHelp();
}

void frmMain::keyPressEvent(QKeyEvent* event) {
    // Only an unmodified F1 is taken here; any other key, or F1 with a modifier, goes to
    // QMainWindow.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        StandardFunctions::ShowHelpTopic(kMainHelpTopic, *this);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

void frmMain::mnuAbout_Click() {
    frmAbout about(this);
    RunModal(about);
}

void frmMain::tlbTop_ButtonClick(const QString& tag) {
    // Chooses the command by the button's tag. An empty tag, as on Preview, or any other unknown
    // tag shows the toolbar error box.
    if (tag == QLatin1String("New"))
        NewPlanner();
    else if (tag == QLatin1String("Open"))
        OpenPlanner();
    else if (tag == QLatin1String("Save"))
        SavePlanner();
    else if (tag == QLatin1String("Replicate"))
        mnuReplicate_Click();
    else if (tag == QLatin1String("Report"))
        CreateEmployeeReport();
    else if (tag == QLatin1String("Help"))
        CallHelp();
    else
        rt::ui::MsgBox(QStringLiteral("Unknown button.tag; ") + tag, Buttons::OKOnly, Icon::Exclamation,
                       QStringLiteral("Toolbar Error"));
}

// ---- Operations that no command reaches -------------------------------------------------------------

void frmMain::EnableTabs() {
    modMain::EnableTabControls(true, *this);
}

void frmMain::ShowQuickQuote() {
    frmQuote quote(this);
    RunModal(quote);
}

void frmMain::QuoteCommand(int16_t Index) {
    // Only index 0 does anything.
    if (Index == 0)
        ShowQuickQuote();
}

void frmMain::StartCommand(int16_t Index) {
    switch (Index) {
    case 0:
        // Shown modelessly here, while ShowSystemAssumptions runs the same form modally.
        frmSystemAssumptions::Load().show();
        break;
    case 1:
        EditCustomer();
        break;
    case 2:
        StartNewPlanWindow();
        break;
    // Any other index is ignored.
    default:
        break;
    }
}

void frmMain::EditCustomer() {
    Guarded(QString::fromLatin1(ErrorLocation::EditCustomer), [this] {
        clsTVN& planner = Planner();
        // A plan that already has a customer goes straight to the details dialog; otherwise a new
        // customer is attached and a plan record is chosen first.
        if (!planner.HasCustomer()) {
            planner.setCustomer(std::make_unique<clsCustomer>(&planner));
            if (!planner.PlanDatabase)
                rt::Raise(rt::errObjectNotSet);
            const RecordChoices::Choices choices = RecordChoices::Plans(*planner.PlanDatabase);
            RecordSelectorDialog selector;
            const QVariant key =
                selector.SelectRecord(QStringLiteral("Select Customer To Edit"), *choices.records,
                                      choices.keyField, 0, QStringLiteral("Torvane"), {});
            // The record list is closed whether or not a record was chosen.
            choices.records->Close();
            // A cancelled choice or a key of 0 or less stops before the details dialog opens.
            if (key.isNull() || key.toDouble() <= 0)
                return;
            // The key is converted with CLng before loading.
            planner.LoadCustomer(rt::CLng(key.toDouble()));
        }
        if (ports_.CustomerDetails) {
            ports_.CustomerDetails->Start(pdmEdit);
            ports_.CustomerDetails->ShowModal();
        }
    });
}

void frmMain::StartNewPlanWindow() {
    if (ui::PlanEntryWindowPort* window = ui::PlanEntryWindow())
        window->Start(ui::pwmNewPlan);
}

void frmMain::ShowUserDetails() {
    frmUserDetails::Load().show();
}

void frmMain::ShowLogoSettings() {
    // Runs through RunModal, so a runner set by SetModalRunner applies. Per its header, OK and the
    // close box unload the form.
    RunModal(frmLogoSettings::Load());
}

void frmMain::ShowAddPlan() {
    if (ports_.CustomerDetails) {
        ports_.CustomerDetails->Start(pdmAdd);
        ports_.CustomerDetails->ShowModal();
    }
}

void frmMain::ShowSystemAssumptions() {
    RunModal(frmSystemAssumptions::Load());
}

void frmMain::OpenExtraPlanWindow(const QString& buttonKey) {
    // Only the "tblNew" key opens another numbered plan window.
    if (buttonKey == QLatin1String("tblNew") && ports_.PlanWindow)
        ports_.PlanWindow->OpenNumberedInstance();
}

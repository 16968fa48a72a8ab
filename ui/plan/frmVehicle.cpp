// The plan entry window as a whole: its making and load rule, showing, activation, the tab change, the
// closing rule with its save question, the caption, its ports, and the shared edit rule.

#include "ui/plan/frmVehicle.h"

#include "calc/ResidualLabelPort.h"
#include "core/Globals.h"
#include "core/StandardFunctions.h"
#include "core/modMain.h"
#include "model/modMain_Plan.h"
#include "runtime/num/Parse.h"
#include "runtime/settings/Settings.h"
#include "runtime/ui/MessageBox.h"
#include "runtime/ui/ProgramFont.h"
#include "ui/common/BoxInput.h"
#include "ui/common/TextBoxHelpers.h"
#include "ui/plan/AccessoriesDialogAccess.h"
#include "ui/plan/ControlEvents.h"
#include "ui/plan/PlanAccess.h"
#include "ui/plan/PlanLayout.h"
#include "ui/plan/PlanMainWindowPort.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <exception>

using rt::ui::Buttons;
using rt::ui::Icon;
using rt::ui::MsgBox;

namespace {

QPointer<frmVehicle> theWindow;
int fillDepth = 0;
// The text of the number a box last stored, which it goes back to when a number is refused.
const char* const kStoredText = "storedNumberText";
// A rule's failure while code fills its control, raised again when the filling is done.
std::exception_ptr pendingError;

// The residual-value label: writing it makes the window when there is none.
class ResidualLabelOfWindow : public calc::ResidualLabelPort {
public:
    void SetValueCaption(const QString& caption) override {
        frmVehicle::Instance().lblValue->setText(caption);
    }
};

} // namespace

namespace ui {
namespace {
PlanMainWindowPort* mainWindow = nullptr;
AccessoriesDialogPort* accessoriesDialog = nullptr;
} // namespace
PlanMainWindowPort* PlanMainWindow() {
    return mainWindow;
}
void SetPlanMainWindowPort(PlanMainWindowPort* port) {
    mainWindow = port;
}
AccessoriesDialogPort* AccessoriesDialog() {
    return accessoriesDialog;
}
void SetAccessoriesDialogPort(AccessoriesDialogPort* port) {
    accessoriesDialog = port;
}
} // namespace ui

// --- making, showing and closing ----------------------------------------------------------------------

frmVehicle& frmVehicle::Instance() {
    if (!theWindow) {
        theWindow = new frmVehicle();
        try {
            theWindow->Form_Load();
        } catch (...) {
            // Half loaded, it must not be the window of the next use.
            delete theWindow.data();
            throw;
        }
    }
    return *theWindow;
}

frmVehicle* frmVehicle::Existing() {
    return theWindow.data();
}

void frmVehicle::InstallProgramPorts() {
    static ResidualLabelOfWindow label;
    calc::SetResidualLabelPort(&label);
}

frmVehicle::frmVehicle() {
    setObjectName(QStringLiteral("frmVehicle"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The places in twips were made for a narrow 8-point face; prefer one of that width where there is one.
    const QFont f = rt::ui::ProgramFont();
    setFont(f);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(p);
    setWindowTitle(QStringLiteral("Company Car Plan"));
    setMouseTracking(true);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    ui::layout::Place(SSTab1, 0, 0, 12015, 7095);
    setFixedSize(SSTab1->size());
    const QString captions[] = {QStringLiteral("&User"), QStringLiteral("&Employer and Employee"),
                                QStringLiteral("&Main"), QStringLiteral("&Contributions and Fuel"),
                                QStringLiteral("Fi&nance")}; // Alt+F is the File menu
    QWidget* pages[5];
    for (int i = 0; i < 5; ++i) {
        pages[i] = new QWidget;
        pages[i]->setMouseTracking(true);
        SSTab1->addTab(pages[i], captions[i]);
    }
    BuildUserTab(pages[pwtUser]);
    BuildEmployerTab(pages[pwtEmployer]);
    BuildMainTab(pages[pwtMain]);
    BuildContribTab(pages[pwtContributions]);
    BuildFinanceTab(pages[pwtFinance]);
    SSTab1->setCurrentIndex(pwtMain);
    ui::layout::ApplyFonts(this, f);

    ConnectUserTabs();
    ConnectMainTab();
    ConnectPeriodFrames();
    ConnectContribTab();
    ConnectFinanceTab();
    ConnectPricesDialog();
    ConnectCarSelector();
    connect(SSTab1, &QTabWidget::currentChanged, this, [this] { SSTab1_Click(); });
    SetPlanWindowPort(this);
    OpenOfferButtons();
}

frmVehicle::~frmVehicle() {
    if (PlanWindow() == this)
        SetPlanWindowPort(nullptr);
    CloseOfferButtons();
}

void frmVehicle::Show() {
    ui::PlanMainWindowPort* main = ui::PlanMainWindow();
    QMdiArea* area = main ? main->PlanArea() : nullptr;
    if (area && !subWindow_) {
        subWindow_ = area->addSubWindow(this, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                  Qt::WindowCloseButtonHint);
        subWindow_->setAttribute(Qt::WA_DeleteOnClose);
        subWindow_->move(ui::layout::Px(45), ui::layout::Px(270));
        connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* w) {
            if (w && w == subWindow_)
                Form_Activate();
        });
    }
    if (subWindow_) {
        subWindow_->show();
        subWindow_->adjustSize();
        subWindow_->setFixedSize(subWindow_->size());
        area->setActiveSubWindow(subWindow_);
    } else {
        show();
        raise();
        activateWindow();
    }
}

bool frmVehicle::IsShown() const {
    return isVisible();
}

bool frmVehicle::CloseWindow() {
    return subWindow_ ? subWindow_->close() : close();
}

void frmVehicle::closeEvent(QCloseEvent* event) {
    if (!Form_Unload()) {
        event->ignore();
        return;
    }
    event->accept();
    // Gone for the program from now on; the next use makes the window afresh.
    if (theWindow == this)
        theWindow = nullptr;
    if (PlanWindow() == this)
        SetPlanWindowPort(nullptr);
    CloseOfferButtons();
}

bool frmVehicle::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate && !subWindow_)
        Form_Activate();
    return QWidget::event(e);
}

void frmVehicle::mouseMoveEvent(QMouseEvent* event) {
    ResetLabelUnderline(-1);
    QWidget::mouseMoveEvent(event);
}

// --- lifecycle rules -------------------------------------------------------------------------------------

void frmVehicle::Form_Load() {
    if (auto* main = ui::PlanMainWindow()) {
        main->SetSaveReplicateEnabled(true);
        main->SetDeleteEnabled(true);
        main->SetCloseEnabled(true);
    }
    LoadCheckBoxControls();
    if (ui::plan::TextIsTrue(rt::settings::GetSetting(QStringLiteral("Orv"), QStringLiteral("Company Car"),
                                                      QStringLiteral("TestDepre"), QStringLiteral("False"))))
        cmdtester->setVisible(true);
}

void frmVehicle::Form_Activate() {
    Rule([] {
        if (auto* prices = ui::AccessoriesDialog())
            prices->UpdateAllSubs();
        RecomputeResidual();
    });
}

void frmVehicle::SSTab1_Click() {
    Rule([] { RecomputeResidual(); });
    if (SSTab1->currentIndex() == pwtUser)
        Rule([this] { ShowLawRates(); });
}

void frmVehicle::SetPlanCommands(bool saveReplicate, bool close) {
    if (auto* main = ui::PlanMainWindow()) {
        main->SetSaveReplicateEnabled(saveReplicate);
        main->SetCloseEnabled(close);
    }
}

bool frmVehicle::Form_Unload() {
    bool mayClose = true;
    try {
        mayClose = modMain::MayClosePlan(modMain::AskToSaveOpenPlan());
        if (mayClose) {
            gPlanSaved = true;
            SetPlanCommands(false, false);
        } else {
            SetPlanCommands(true, true);
            gPlanSaved = false;
        }
        if (auto* prices = ui::AccessoriesDialog())
            prices->Unload();
    } catch (const rt::RuntimeError& e) {
        MsgBox(QStringLiteral("Error occurred while closing file ") + e.Description() + QStringLiteral(" ") +
                   QString::number(e.Number()),
               Buttons::OKOnly);
        return true;
    }
    return mayClose;
}

void frmVehicle::Start(int32_t Entry) {
    (void)StartWindow(this, Entry);
}

bool frmVehicle::StartWindow(frmVehicle* window, int32_t Entry) {
    // A stored plan shown half-filled would be saved over the stored one: it goes with its window, unasked.
    const auto notOpened = [Entry] {
        if (frmVehicle* shown = Existing(); shown && Entry == pwmOpenPlan) {
            gPlanSaved = true;
            shown->CloseWindow();
        }
        return false;
    };
    // The window is made, and its load rule run, inside this guard: a failure there is the plan window's.
    try {
        if (Entry == pwmNewPlan) {
            if (window)
                window->CloseWindow();
            window = &Instance();
            window->GetMainData();
            window->SSTab1->setCurrentIndex(pwtMain);
            window->Show();
        } else if (Entry == pwmOpenPlan) {
            if (!window)
                window = &Instance();
            if (!window->GetMainData())
                return notOpened();
            window->Show();
            window->SSTab1->setCurrentIndex(pwtMain);
        }
        if (auto* prices = ui::AccessoriesDialog())
            prices->RefreshPlanValues();
        RecomputeResidual();
        return true;
    } catch (const rt::RuntimeError& e) {
        MsgBox(QStringLiteral("An error occurred on the vehicle form ") + QString::number(e.Number()) +
                   QStringLiteral(" ") + e.Description(),
               Buttons::OKOnly, Icon::Critical, QStringLiteral("Error generated"));
    } catch (...) {
        modMain::ReportError(std::current_exception(), QStringLiteral("frmVehicle"));
    }
    return notOpened();
}

void frmVehicle::newInput() {
    lngID = gNextPlanWindowNumber;
    ++gNextPlanWindowNumber;
    setWindowTitle(windowTitle() + QStringLiteral(" ") + QString::number(lngID));
    Show();
}

void frmVehicle::ShowPlanCaption() {
    const clsCustomer& c = ui::plan::Customer();
    SetCaption(QStringLiteral("Company Car Plan for ") + c.CustomerName() + QStringLiteral(" & ") +
               c.EmployeeName() + QStringLiteral("  Ref. ") + c.CustomerRef());
}

// --- ports -----------------------------------------------------------------------------------------------

void frmVehicle::SetCaption(const QString& caption) {
    setWindowTitle(caption);
}
void frmVehicle::SetEmployersName(const QString& text) {
    cmbEmployersName->setEditText(text);
}
void frmVehicle::SetEmployersRef(const QString& text) {
    txtEmployersRef->setText(text);
}
void frmVehicle::SetEmployeesName(const QString& text) {
    txtEmployeesName->setText(text);
}
QString frmVehicle::CubicCapacityText() const {
    return txtCubicCapacity->text();
}
void frmVehicle::ShowTab(int tab) {
    SSTab1->setCurrentIndex(tab);
}
void frmVehicle::FocusCapitalCost() {
    txtCapitalCost->setFocus();
}
QString frmVehicle::CaptionOf(MandatoryBox box) const {
    const QLabel* label = box == MandatoryBox::EngineSize        ? lblCubicCapacity
                          : box == MandatoryBox::FuelConsumption ? lblMPG
                          : box == MandatoryBox::ListPrice       ? lblModel[1]
                                                                 : lblModel[0];
    // The price captions take two lines on screen: one space between their words.
    return label->text().simplified();
}

int frmVehicle::TaxYearBoxCount() const {
    return static_cast<int>(chkTaxYear.size());
}
void frmVehicle::TickTaxYearBox(int index) {
    chkTaxYear.at(static_cast<size_t>(index))->setChecked(true);
}
void frmVehicle::SelectActualDates() {
    OptAvailable[1]->setChecked(true);
}
void frmVehicle::SetFromDate(const QDate& date) {
    dtpFromDate->setDate(date);
}
void frmVehicle::SetToDate(const QDate& date) {
    dtpToDate->setDate(date);
}
QDate frmVehicle::CarAvailableFrom() const {
    return ui::plan::Car().CarAvailableFrom();
}
QDate frmVehicle::CarAvailableTo() const {
    return ui::plan::Car().CarAvailableTo();
}

// --- the shared edit rule ------------------------------------------------------------------------------

void frmVehicle::PlanEdited() {
    gPlanSaved = false;
}

void frmVehicle::Rule(const std::function<void()>& body) {
    try {
        body();
    } catch (...) {
        if (fillDepth > 0) {
            if (!pendingError)
                pendingError = std::current_exception();
            return;
        }
        // The rule may have stored part of its change before it failed: closing must ask.
        PlanEdited();
        modMain::ReportError(std::current_exception(), QStringLiteral("frmVehicle"));
    }
}

bool frmVehicle::Filling() {
    return fillDepth > 0;
}

void frmVehicle::Fill(const std::function<void()>& set) {
    // Also when set() raises: a depth left behind would treat every later edit as code filling.
    struct Depth {
        Depth() { ++fillDepth; }
        ~Depth() { --fillDepth; }
    };
    {
        const Depth depth;
        set();
    }
    if (fillDepth == 0 && pendingError) {
        const std::exception_ptr failure = pendingError;
        pendingError = nullptr;
        std::rethrow_exception(failure);
    }
}

void frmVehicle::BindNumberBox(QLineEdit* box, WhenEmpty empty, std::function<void(double)> store) {
    ui::TakeNumbersOnly(box, false);
    NoteStored(box);
    QObject::connect(box, &QLineEdit::textChanged, box, [box, empty, store = std::move(store)] {
        Rule([&] {
            StandardFunctions::ValidateNumericText(*box, false, QVariant(QString()), false);
            const QString text = box->text();
            if (text.isEmpty()) {
                if (empty == WhenEmpty::StoreZero)
                    store(0);
                return;
            }
            try {
                const double value = rt::ParseNumber(text);
                // A number shown again in another format ("20" left as "20.00") is no edit.
                const QString before = box->property(kStoredText).toString();
                if (!rt::IsNumeric(before) || rt::ParseNumber(before) != value)
                    PlanEdited();
                store(value);
                NoteStored(box);
            } catch (const rt::RuntimeError& e) {
                if (e.Number() != rt::errOverflow)
                    throw;
                RefuseTooLarge(box);
            }
        });
    });
}

void frmVehicle::NoteStored(QLineEdit* box) {
    box->setProperty(kStoredText, box->text());
}

void frmVehicle::RefuseTooLarge(QLineEdit* box) {
    // The box goes back to the number it stored, so that what it shows is what the plan holds.
    const QVariant stored = box->property(kStoredText);
    box->setText(stored.isValid() ? stored.toString() : QStringLiteral("0"));
    MsgBox(QStringLiteral("This number is too large for the box."), Buttons::OKOnly, Icon::Exclamation,
           QStringLiteral("Invalid entry"));
}

void frmVehicle::FormatAmountOnLeave(QLineEdit* box) {
    ui::OnLostFocus(box, [box] { Rule([box] { modMain::FormatAmountBox(*box); }); });
}

void frmVehicle::FormatWholeOnLeave(QLineEdit* box) {
    ui::TakeWholeNumbersOnly(box);
    ui::OnLostFocus(box, [box] { Rule([box] { modMain::FormatWholeBox(*box); }); });
}

void frmVehicle::BindTextBox(QLineEdit* box, std::function<void(const QString&)> store) {
    QObject::connect(box, &QLineEdit::textChanged, box, [store = std::move(store)](const QString& text) {
        Rule([&] {
            store(text);
            PlanEdited();
        });
    });
}

void frmVehicle::BindYesNoPair(const OptionPair& pair, std::function<void(bool)> store) {
    for (QRadioButton* button : pair)
        QObject::connect(button, &QRadioButton::toggled, button, [pair, store](bool on) {
            if (!on)
                return;
            Rule([&] {
                store(modMain::YesNoOptionPair(1, *pair[1], *pair[0], false));
                PlanEdited();
            });
        });
}

bool frmVehicle::SetPair(const OptionPair& pair, bool value) {
    const bool result = modMain::YesNoOptionPair(2, *pair[1], *pair[0], value);
    pair[1]->setChecked(result);
    return result;
}

void frmVehicle::ClearOptions(std::initializer_list<QRadioButton*> buttons) {
    for (QRadioButton* b : buttons)
        b->setAutoExclusive(false);
    for (QRadioButton* b : buttons)
        b->setChecked(false);
    for (QRadioButton* b : buttons)
        b->setAutoExclusive(true);
}

void frmVehicle::RecomputeResidual() {
    if (gPlanner)
        gPlanner->Calculations().ResidualDate();
}

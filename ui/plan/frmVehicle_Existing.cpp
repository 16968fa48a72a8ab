// The pre-existing company car: the lower section of the prices dialog (the Yes/No rules, the automatic
// calculation ticks, the values at the start of the period and the date warnings), and the plan window's
// ways into the prices dialog.

#include "calc/AllowanceFigures.h"
#include "calc/DepreciationFigures.h"
#include "core/Globals.h"
#include "model/PlanRules.h"
#include "runtime/num/Format.h"
#include "runtime/ui/MessageBox.h"
#include "ui/common/BoxInput.h"
#include "ui/common/ModalRunner.h"
#include "ui/common/TextBoxHelpers.h"
#include "ui/main/frmDefaultSettings.h"
#include "ui/plan/AccessoriesDialogAccess.h"
#include "ui/plan/ControlEvents.h"
#include "ui/plan/PlanAccess.h"
#include "ui/plan/PlanLayout.h"
#include "ui/plan/frmAccessories.h"
#include "ui/plan/frmVehicle.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

using rt::ui::Buttons;
using rt::ui::Icon;
using rt::ui::MsgBox;
using ui::plan::Car;

namespace {

// A value box of the section: worked out (locked, grey) or typed (open, white).
void Look(QLineEdit* box, bool worked) {
    box->setReadOnly(worked);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, worked ? QColor(0xC0, 0xC0, 0xC0) : QColor(Qt::white));
    box->setPalette(p);
}

// Changes only the colour. The box's read-only state stays as Look last set it, and its enabled
// state is left to the caller.
void Tint(QLineEdit* box, bool grey) {
    QPalette p = box->palette();
    p.setColor(QPalette::Base, grey ? QColor(0xC0, 0xC0, 0xC0) : QColor(Qt::white));
    box->setPalette(p);
}

// Runs the defaults form modally at the given topic, so the click handler returns only after that
// form closes.
void ShowNote(int16_t topic) {
    frmDefaultSettings& notes = frmDefaultSettings::Load();
    notes.choose(topic);
    ui::RunModal(notes);
}

} // namespace

// --- layout -------------------------------------------------------------------------------------------

void frmAccessories::BuildExistingSection(QGridLayout* grid, int row) {
    using namespace ui::layout;
    QWidget* frame = grid->parentWidget();
    // Each value box starts locked and grey. This matches the two Auto calc ticks, which are set
    // checked at the end of this method.
    const auto value = [&](const QString& name) {
        QLineEdit* box = Box(frame, name, 0, true, QStringLiteral("0"));
        box->setFixedWidth(90);
        Look(box, true);
        return box;
    };

    auto* rule = new QFrame(frame);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    // Spans nine columns, the full width of the value rows below, which fill cells 0 to 8.
    grid->addWidget(rule, row++, 0, 1, 9);
    grid->addWidget(BoldLabel(frame, QStringLiteral("Pre-existing Company Car")), row++, 0, 1, 3);

    LabelPre = Label(frame, QStringLiteral("Purchased prior to the start of the period of review."),
                     QStringLiteral("LabelPre"));
    LabelPre->setWordWrap(true);
    grid->addWidget(LabelPre, row, 0);
    grid->addWidget(Pair(frame, optExistingCar, QStringLiteral("optExistingCar")), row++, 1, 1, 5);
    // Element 1 is the pre-existing case that UpdateAllSubs and StoreWorkedOutValues wait for.
    // Starting on element 0 leaves them doing nothing.
    optExistingCar[0]->setChecked(true);

    dtpDate = DatePicker(frame, QStringLiteral("dtpDate"));
    dtpDate->setFixedWidth(100);
    grid->addWidget(Label(frame, QStringLiteral("Original employer purchase date")), row, 0);
    grid->addWidget(dtpDate, row++, 1, 1, 3, Qt::AlignLeft);
    QLabel* note =
        Label(frame, QStringLiteral("(enter purchase date first for auto calculation of these values)"));
    grid->addWidget(note, row++, 0, 1, 7);

    // These columns match the NBV row's entries. The Employer box is entry 2, the Employee box
    // entry 5 and the tick entry 7, counting the nullptr gaps.
    grid->addWidget(BoldLabel(frame, QStringLiteral("Employer")), row, 2, Qt::AlignHCenter);
    grid->addWidget(BoldLabel(frame, QStringLiteral("Employee")), row, 5, Qt::AlignHCenter);
    grid->addWidget(BoldLabel(frame, QStringLiteral("Auto calc")), row++, 7, Qt::AlignHCenter);

    txtAccNBV = value(QStringLiteral("txtAccNBV"));
    txtAccNBVEee = value(QStringLiteral("txtAccNBVEee"));
    chkAutoCalcNBV = Check(frame, QStringLiteral("chkAutoCalcNBV"), QString());
    cmdNBVNotes = InfoButton(frame, QStringLiteral("cmdNBVNotes"), QStringLiteral("NBV info."));
    QLabel* nbv = Label(frame, QStringLiteral("Net book value as at the start of the period of review."));
    nbv->setWordWrap(true);
    Row(grid, row++,
        {nbv, Label(frame, QStringLiteral("£")), txtAccNBV, nullptr, Label(frame, QStringLiteral("£")),
         txtAccNBVEee, nullptr, chkAutoCalcNBV, cmdNBVNotes});

    txtTaxWrittenDown = value(QStringLiteral("txtTaxWrittenDown"));
    chkAutoCalcTaxWD = Check(frame, QStringLiteral("chkAutoCalcTaxWD"), QString());
    cmdWDVNotes = InfoButton(frame, QStringLiteral("cmdWDVNotes"), QStringLiteral("Tax WDV info."));
    QLabel* wdv =
        Label(frame, QStringLiteral("Tax written down value as at the start of the period of review."));
    wdv->setWordWrap(true);
    // Entries 3 to 6 are left empty because the tax written down value has no employee figure.
    // This keeps the tick and info button in columns 7 and 8.
    Row(grid, row++,
        {wdv, Label(frame, QStringLiteral("£")), txtTaxWrittenDown, nullptr, nullptr, nullptr, nullptr,
         chkAutoCalcTaxWD, cmdWDVNotes});
    grid->setAlignment(chkAutoCalcNBV, Qt::AlignHCenter);
    grid->setAlignment(chkAutoCalcTaxWD, Qt::AlignHCenter);
    chkAutoCalcNBV->setChecked(true);
    chkAutoCalcTaxWD->setChecked(true);
}

// --- handlers -----------------------------------------------------------------------------------------

void frmAccessories::ConnectExistingSection() {
    // Only clicked is connected. clicked fires on a user click but not on setChecked, so setting
    // the pair in code does not run optExistingCar_Click.
    for (int index : {0, 1}) {
        connect(optExistingCar[static_cast<size_t>(index)], &QRadioButton::clicked, this,
                [this, index] { frmVehicle::Rule([&] { optExistingCar_Click(index); }); });
    }
    // toggled, unlike clicked, also fires when the tick is set in code, so loading a plan
    // recolours the boxes too.
    connect(chkAutoCalcNBV, &QCheckBox::toggled, this, [this] {
        frmVehicle::Rule([&] { AutoCalcClick(chkAutoCalcNBV, {txtAccNBV, txtAccNBVEee}); });
    });
    connect(chkAutoCalcTaxWD, &QCheckBox::toggled, this,
            [this] { frmVehicle::Rule([&] { AutoCalcClick(chkAutoCalcTaxWD, {txtTaxWrittenDown}); }); });
    // dtpDate has two dateChanged handlers. Qt calls them in the order they were connected, so the
    // warnings and recalculation run before the date is mirrored into dtpPurchased.
    connect(dtpDate, &QDateEdit::dateChanged, this, [this] {
        if (!filling())
            frmVehicle::Rule([&] { dtpDate_Change(); });
    });
    ui::OnDateChange(dtpPurchased, [this] {
        if (!filling())
            frmVehicle::Rule([&] { TellBoughtBeforeThePeriod(); });
    });
    // Connected after the clicked handler at the top, so optExistingCar_Click(0) runs first. If
    // that moved the purchase date up to the registration date, it set
    // purchaseMovedToRegistration_, and TellBoughtBeforeThePeriod uses up that flag and stays
    // silent once.
    connect(optExistingCar[0], &QRadioButton::clicked, this,
            [this] { frmVehicle::Rule([&] { TellBoughtBeforeThePeriod(); }); });
    // The original purchase date follows the purchase date until the car is marked as owned before; from
    // then on the purchase date follows the original one.
    connect(dtpPurchased, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        if (optExistingCar[1]->isChecked() || filling())
            return;
        // While this guard lives, filling() is true. The dtpDate change it causes therefore skips
        // dtpDate_Change and its warnings.
        Filling following(*this);
        dtpDate->setDate(date);
    });
    connect(dtpDate, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        if (!optExistingCar[1]->isChecked())
            return;
        // The guard keeps the mirrored purchase date from reaching TellBoughtBeforeThePeriod
        // through the dtpPurchased handler.
        Filling following(*this);
        dtpPurchased->setDate(date);
    });
    for (QLineEdit* box : {txtAccNBV, txtAccNBVEee, txtTaxWrittenDown}) {
        // Typed values are filtered only: they reach the plan on OK.
        ui::TakeNumbersOnly(box, false);
        connect(box, &QLineEdit::textChanged, this, [box] {
            frmVehicle::Rule(
                [&] { StandardFunctions::ValidateNumericText(*box, false, QVariant(QString()), false); });
        });
        ui::OnLostFocus(box, [this, box] {
            if (closing_)
                return;
            frmVehicle::Rule([&] {
                modMain::FormatMoneyBox(*box);
                modMain::BlankToZero(*box);
            });
        });
    }
    connect(cmdNBVNotes, &QPushButton::clicked, this, [] { frmVehicle::Rule([] { ShowNote(dstNBV); }); });
    connect(cmdWDVNotes, &QPushButton::clicked, this, [] { frmVehicle::Rule([] { ShowNote(dstTaxWDV); }); });
}

// Locks and greys the boxes when the tick is on, or opens them when it is off, then recalculates.
// Unticked boxes keep their last figures, because UpdateAllSubs only writes to ticked ones.
void frmAccessories::AutoCalcClick(QCheckBox* tick, std::initializer_list<QLineEdit*> boxes) {
    for (QLineEdit* box : boxes)
        Look(box, tick->isChecked());
    UpdateAllSubs(Number(txtlessVat));
}

void frmAccessories::ShowAsOf(const QDate& date) {
    lblAccDate->setText(QStringLiteral("(as at ") + rt::Format(date, QStringLiteral("dd/mm/yy")) +
                        QStringLiteral(")"));
}

void frmAccessories::optExistingCar_Click(int Index) {
    const clsVehicle& car = Car();
    // Pre-existing car. The original purchase date must come before the car's available-from day
    // D: a picker showing D+3 is moved to D−1, inside a guard so no warning fires.
    if (Index == 1) {
        dtpDate->setEnabled(true);
        if (dtpDate->date() > car.CarAvailableFrom()) {
            Filling moving(*this);
            dtpDate->setDate(car.CarAvailableFrom().addDays(-1));
        }
        ShowAsOf(dtpDate->date());
        // From here on the purchase date copies the original one and cannot be edited.
        ShowOnePurchaseDate(true);
        for (QWidget* w : std::initializer_list<QWidget*>{txtAccNBV, txtTaxWrittenDown, txtAccNBVEee,
                                                          chkAutoCalcNBV, chkAutoCalcTaxWD})
            w->setEnabled(true);
        Tint(txtAccNBV, chkAutoCalcNBV->isChecked());
        Tint(txtAccNBVEee, chkAutoCalcNBV->isChecked());
        Tint(txtTaxWrittenDown, chkAutoCalcTaxWD->isChecked());
        UpdateAllSubs(Number(txtlessVat));
    } else if (Index == 0) {
        // The purchase date followed the original one, which a registration date moved since may now
        // precede: a car is not bought before it is registered.
        if (dtpPurchased->date() < car.RegDate()) {
            // Set only for a user's choice, not while filling. TellBoughtBeforeThePeriod clears it
            // and skips its message for this move.
            purchaseMovedToRegistration_ = !filling();
            Filling moving(*this);
            dtpPurchased->setDate(car.RegDate());
        }
        ShowAsOf(car.CarAvailableFrom());
        ShowOnePurchaseDate(false);
        for (QLineEdit* box : {txtAccNBV, txtTaxWrittenDown, txtAccNBVEee}) {
            // Figures from an earlier pre-existing choice are dropped and shown as 0.00, greyed
            // out.
            box->setText(QStringLiteral("0.00"));
            box->setEnabled(false);
            Tint(box, true);
        }
        for (QWidget* w : std::initializer_list<QWidget*>{dtpDate, chkAutoCalcNBV, chkAutoCalcTaxWD})
            w->setEnabled(false);
    }
}

// When existing is true, the copy is made under a guard so the date-change handlers stay quiet.
// Afterwards the purchase-date picker is locked and a label says it is the original date.
void frmAccessories::ShowOnePurchaseDate(bool existing) {
    if (existing) {
        Filling following(*this);
        dtpPurchased->setDate(dtpDate->date());
    }
    dtpPurchased->setEnabled(!existing);
    lblPurchasedIsOriginal->setVisible(existing);
}

void frmAccessories::dtpDate_Change() {
    // gDateWarningShown is a global flag that is never cleared here. Once any warning has shown,
    // later date changes only recalculate.
    if (!gDateWarningShown &&
        PurchaseDateWarnings(
            QStringLiteral("The pre-existing car purchase date cannot fall within the selected "
                           "period of review."),
            QStringLiteral("The pre-existing car purchase date must fall between the registration "
                           "date and the selected period of review.")))
        gDateWarningShown = true;
    UpdateAllSubs(Number(txtlessVat));
}

// The two checks are independent, so a date after the start of the period and also before a later
// registration date raises both messages. Returns true if either message was shown.
bool frmAccessories::PurchaseDateWarnings(const QString& insidePeriod, const QString& beforeRegistration) {
    const clsVehicle& car = Car();
    const QDate bought = dtpDate->date();
    bool warned = false;
    if (bought > car.CarAvailableFrom()) {
        MsgBox(insidePeriod, Buttons::OKOnly, Icon::Exclamation, QStringLiteral("Warning"));
        warned = true;
    }
    // A new plan's registration date may not be entered yet: it counts from the second OK on.
    if (gPlanNotNew && bought < car.RegDate()) {
        MsgBox(beforeRegistration, Buttons::OKOnly, Icon::Exclamation, QStringLiteral("Warning"));
        warned = true;
    }
    return warned;
}

bool frmAccessories::BoughtBeforeThePeriodAsNew() const {
    return optExistingCar[0]->isChecked() && dtpPurchased->date() < Car().CarAvailableFrom();
}

void frmAccessories::TellBoughtBeforeThePeriod() {
    // A dialog filled from a stored plan, or hidden, tells nothing: only what the user enters here.
    if (std::exchange(purchaseMovedToRegistration_, false) || filling() || !isVisible() ||
        !BoughtBeforeThePeriodAsNew())
        return;
    const clsVehicle& car = Car();
    MsgBox(PlanRules::BoughtBeforeThePeriodMessage(dtpPurchased->date(), car.CarAvailableFrom(),
                                                   car.RegDate(), car.NewWhenBought(car.CarAvailableFrom())),
           Buttons::OKOnly, Icon::Information, QStringLiteral("Date purchased"));
}

// --- the values at the start of the period -------------------------------------------------------------

void frmAccessories::UpdateAllSubs(double ilessVat) {
    if (!optExistingCar[1]->isChecked())
        return;
    if (chkAutoCalcNBV->isChecked()) {
        // Both figures use the same three price boxes. Only the employer's adds ilessVat. For
        // example, with boxes of 10,000, 500 and 200 and ilessVat of 300, the employer total is
        // 11,000 and the employee's is 10,700.
        txtAccNBV->setText(ExistingVehicle(ilessVat));
        txtAccNBVEee->setText(ExistingVehicle(0));
    }
    if (chkAutoCalcTaxWD->isChecked())
        txtTaxWrittenDown->setText(FindTaxwdv(ilessVat));
}

// A hidden dialog will not see an OK press, so worked-out figures are written to the plan straight
// away.
void frmAccessories::RefreshExistingValues(double ilessVat) {
    UpdateAllSubs(ilessVat);
    if (!isVisible())
        StoreWorkedOutValues();
}

// Only ticked figures are stored here. Typed ones wait for OK.
void frmAccessories::StoreWorkedOutValues() {
    if (!optExistingCar[1]->isChecked())
        return;
    clsVehicle& car = Car();
    if (chkAutoCalcNBV->isChecked()) {
        car.setNetBookValue(Number(txtAccNBV));
        car.setEmpNetbookvalue(Number(txtAccNBVEee));
    }
    if (chkAutoCalcTaxWD->isChecked())
        car.setTaxWrittenDownValue(Number(txtTaxWrittenDown));
}

double frmAccessories::PurchaseColumnTotal(double ilessVat) const {
    return Number(txtVehiclePurchasePriceActual) + Number(txtAccBeforePP) + Number(txtAccAfterPP) + ilessVat;
}

QString frmAccessories::ExistingVehicle(double ilessVat) {
    clsVehicle& car = Car();
    const double total = PurchaseColumnTotal(ilessVat);
    const QDate bought = dtpDate->date();
    // Side effect: the "(as at …)" label follows the original purchase date on every
    // recalculation.
    ShowAsOf(bought);
    double value = 0;
    if (car.ResidualPolicy()) {
        // The share of time before the period comes from the stored purchase date, as the engine's does.
        value = calc::NetBookValueByPolicy(total, car.ExpectedResidualValue(),
                                           car.RatioOfTimeCarPreviouslyEmployeeOwned());
    } else {
        value = calc::NetBookValueAtStart(total, bought, car.CarAvailableFrom(),
                                          calc::ChosenWriteDown(ui::plan::Customer(), ui::plan::Rates()));
    }
    // A zero or negative value shows as 0.00.
    return value > 0 ? rt::Format(value, QStringLiteral("#,0.00")) : QStringLiteral("0.00");
}

QString frmAccessories::FindTaxwdv(double ilessVat) {
    const clsVehicle& car = Car();
    // The years before the period from the purchase date on screen, not the one stored.
    return rt::Format(calc::TaxWrittenDownAtStart(PurchaseColumnTotal(ilessVat), dtpDate->date(),
                                                  car.CarAvailableFrom(), car),
                      QStringLiteral("#,0.00"));
}

// --- the plan window's ways into the dialog ------------------------------------------------------------

void frmVehicle::ConnectPricesDialog() {
    const auto open = [] {
        Rule([] {
            // Does nothing when no prices dialog is available.
            if (auto* prices = ui::AccessoriesDialog())
                prices->ShowForEditing();
        });
    };
    connect(cmdPrice, &QPushButton::clicked, this, open);
    // The model labels and both price boxes open the dialog on click, the same as the price
    // button.
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblModel[0], lblModel[1], txtVehicleListPrice, txtCostOfVehicle})
        ui::OnClick(w, open);
}

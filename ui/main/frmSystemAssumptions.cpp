/*
 * Edits the user assumptions in one shared dialog that deletes itself on close, so each Load
 * rebuilds it and reads the figures again from the plan's assumptions. The petrol and diesel
 * prices and the depreciation rate with its method can be edited. VAT, capital allowances and the
 * expensive-car limit show the tax-year rates read-only, and the employer's tax rate is read-only
 * too. OK parses the three editable boxes, saves them with the stored law rates through the plan
 * object, recalculates the residual value and closes; Cancel closes without storing. The price
 * boxes are reformatted as prices after a diesel edit or a click in the petrol box.
 */
#include "ui/main/frmSystemAssumptions.h"

#include "calc/clsCalculations.h"
#include "core/ErrorLocation.h"
#include "core/TaxYearRates.h"
#include "core/modMain.h"
#include "model/clsSystemAssumptions.h"
#include "model/clsTVN.h"
#include "runtime/db/Database.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/num/Format.h"
#include "runtime/num/Parse.h"
#include "runtime/num/Rounding.h"
#include "ui/common/TextBoxHelpers.h"
#include "ui/main/MainWindowAccess.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <optional>

namespace {

// QPointer goes null when the dialog deletes itself on close, which makes the next Load build a
// fresh one.
QPointer<frmSystemAssumptions>& Instance() {
    static QPointer<frmSystemAssumptions> instance;
    return instance;
}

const QString kPricePattern = QStringLiteral("0.#00");

// The plan object, or errObjectNotSet when there is none.
clsTVN& Planner() {
    if (!gPlanner)
        rt::Raise(rt::errObjectNotSet);
    return *gPlanner;
}

// The box's number, or nothing after the box has been refused as the plan entry window refuses one.
std::optional<double> Number(QLineEdit& box) {
    try {
        // ParseNumber raises for text that is not a number; the error goes to the input-error
        // report for that box.
        return rt::ParseNumber(box.text());
    } catch (const rt::RuntimeError& e) {
        modMain::ShowInputError(e.Number(), e.Description(), box);
        return std::nullopt;
    }
}

// A box's text in the price form; a text that is not a number stays as it is.
void FormatPrice(QLineEdit& box) {
    if (!rt::IsNumeric(box.text()))
        return;
    // Rewritten only when the formatted text differs: the diesel box calls this on every text
    // change, and setText fires that change again, so the second call finds nothing to do and
    // stops.
    const QString formatted = rt::Format(rt::ParseNumber(box.text()), kPricePattern);
    if (formatted != box.text())
        box.setText(formatted);
}

} // namespace

frmSystemAssumptions& frmSystemAssumptions::Load() {
    if (!Instance()) {
        Instance() = new frmSystemAssumptions();
        Instance()->GetSystemData();
    }
    return *Instance();
}

frmSystemAssumptions* frmSystemAssumptions::Loaded() {
    return Instance().data();
}

frmSystemAssumptions::frmSystemAssumptions()
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmSystemAssumptions"));
    setWindowTitle(QStringLiteral("User Assumptions"));
    // Closing deletes the dialog, so unsaved edits are never kept for the next showing.
    setAttribute(Qt::WA_DeleteOnClose);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    setFont(tahoma);

    auto box = [](QWidget* parent, const char* name) {
        auto* b = new QLineEdit(parent);
        b->setObjectName(QString::fromLatin1(name));
        b->setAlignment(Qt::AlignRight);
        // Every box is right-aligned with the same fixed width, so the figures line up in column
        // 2.
        b->setFixedWidth(ui::Px(1095));
        return b;
    };
    auto* frame = new QGroupBox(this);
    auto* grid = new QGridLayout(frame);
    int line = 0;
    // Label, then an optional unit before the box, the box, and an optional unit after it.
    auto addRow = [&](QGridLayout* g, int row, const char* label, const char* before, QLineEdit* b,
                      const char* after) {
        g->addWidget(new QLabel(QString::fromUtf8(label), b->parentWidget()), row, 0);
        if (before)
            g->addWidget(new QLabel(QString::fromUtf8(before), b->parentWidget()), row, 1, Qt::AlignRight);
        g->addWidget(b, row, 2);
        if (after)
            g->addWidget(new QLabel(QString::fromUtf8(after), b->parentWidget()), row, 3);
    };
    addRow(grid, line++, "Price of Petrol / per litre", "£",
           txtPriceOfPetrol = box(frame, "txtPriceOfPetrol"), nullptr);
    addRow(grid, line++, "Price of Diesel / per litre", "£",
           txtPriceOfDiesel = box(frame, "txtPriceOfDiesel"), nullptr);
    addRow(grid, line++, "VAT Rate", nullptr, txtVAT = box(frame, "txtVAT"), "%");
    addRow(grid, line++, "Capital Allowances", nullptr,
           txtCapitalAllowances = box(frame, "txtCapitalAllowances"), "%");
    addRow(grid, line++, "Expensive Car Limit", "£",
           txtExpensiveCarLimit = box(frame, "txtExpensiveCarLimit"), nullptr);
    addRow(grid, line++, "Employer's Tax Rate", nullptr, txtCorporationTax = box(frame, "txtCorporationTax"),
           "%");
    txtCorporationTax->setReadOnly(true);
    txtCorporationTax->setToolTip(QStringLiteral("This value can be changed from the main screen"));
    // The figures take these from the law of each tax year: shown, never edited.
    for (QLineEdit* law : {txtVAT, txtCapitalAllowances, txtExpensiveCarLimit}) {
        law->setReadOnly(true);
        // Widened, since these hold the rate text for each tax year, not a single figure.
        law->setFixedWidth(ui::Px(2700));
        law->setToolTip(QStringLiteral("The law's rate of each tax year, which the figures use"));
    }

    auto* depreciation = new QGroupBox(frame);
    auto* dep = new QGridLayout(depreciation);
    addRow(dep, 0, "Depreciation Rate", nullptr, txtDepreciation = box(depreciation, "txtDepreciation"), "%");
    optDepType[0] = new QRadioButton(QStringLiteral("Straight Line   or"), depreciation);
    optDepType[0]->setObjectName(QStringLiteral("optDepType(0)"));
    optDepType[1] = new QRadioButton(QStringLiteral("Reducing Balance"), depreciation);
    optDepType[1]->setObjectName(QStringLiteral("optDepType(1)"));
    // Reducing balance is checked until GetSystemData sets the pair from the stored assumptions.
    optDepType[1]->setChecked(true);
    // The group makes the two options exclusive, so exactly one depreciation method stays checked.
    auto* group = new QButtonGroup(this);
    group->addButton(optDepType[0], 0);
    group->addButton(optDepType[1], 1);
    auto* options = new QHBoxLayout;
    options->addWidget(optDepType[0]);
    options->addWidget(optDepType[1]);
    options->addStretch();
    dep->addLayout(options, 1, 0, 1, 4);
    grid->addWidget(depreciation, line++, 0, 1, 4);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(frame);
    outer->addLayout(buttons);
    outer->setSizeConstraint(QLayout::SetFixedSize);

    connect(cmdOK, &QPushButton::clicked, this, &frmSystemAssumptions::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSystemAssumptions::cmdCancel_Click);
    connect(txtPriceOfDiesel, &QLineEdit::textChanged, this, &frmSystemAssumptions::txtPriceOfDiesel_Change);
    // Petrol is reformatted on a mouse release in its box, diesel on every text change.
    txtPriceOfPetrol->installEventFilter(this);
}

frmSystemAssumptions::~frmSystemAssumptions() = default;

bool frmSystemAssumptions::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtPriceOfPetrol && event->type() == QEvent::MouseButtonRelease)
        txtPriceOfPetrol_Click();
    return QDialog::eventFilter(watched, event);
}

void frmSystemAssumptions::GetSystemData() {
    // Without a plan object the boxes keep their empty defaults.
    if (!gPlanner)
        return;
    const clsSystemAssumptions& a = gPlanner->Assumptions();
    txtPriceOfPetrol->setText(rt::Format(a.Petrol(), kPricePattern));
    txtPriceOfDiesel->setText(rt::Format(a.Diesel(), kPricePattern));
    txtVAT->setText(core::rates::VatRatesText(core::rates::kLastYear));
    txtCapitalAllowances->setText(core::rates::WritingDownRatesText(core::rates::kLastYear));
    txtExpensiveCarLimit->setText(rt::Format(core::rates::kExpensiveCarLimit, QStringLiteral("#,0.00")));
    txtExpensiveCarLimit->setToolTip(core::rates::ExpensiveCarRulesText());
    txtDepreciation->setText(rt::Str(a.UADepreciation()));
    // Sets the depreciation option pair from the stored reducing-balance flag.
    modMain::YesNoOptionPair(2, *optDepType[1], *optDepType[0], a.UAReducingBalance());
}

void frmSystemAssumptions::txtPriceOfDiesel_Change() {
    FormatPrice(*txtPriceOfDiesel);
}

void frmSystemAssumptions::txtPriceOfPetrol_Click() {
    FormatPrice(*txtPriceOfPetrol);
}

bool frmSystemAssumptions::SaveSystemData() {
    // Every box is checked before anything is stored, so a refused box leaves object and row as they were.
    QLineEdit* const boxes[] = {txtPriceOfPetrol, txtPriceOfDiesel, txtDepreciation};
    // For example, petrol text "abc" is reported and returns false before diesel is read, so
    // nothing is stored and the window stays open.
    double values[std::size(boxes)] = {};
    for (size_t i = 0; i < std::size(boxes); ++i) {
        const std::optional<double> value = Number(*boxes[i]);
        if (!value)
            return false;
        values[i] = *value;
    }
    // Each flag is read from its own option, checked first against the other.
    const bool reducing = modMain::YesNoOptionPair(1, *optDepType[1], *optDepType[0], false);
    const bool straight = modMain::YesNoOptionPair(1, *optDepType[0], *optDepType[1], false);
    try {
        clsTVN& planner = Planner();
        const clsSystemAssumptions& a = planner.Assumptions();
        // Converted first: a value beyond single precision raises before anything is stored. The rates
        // the law sets keep what the row holds: no figure reads them.
        const float petrol = rt::CSng(values[0]), diesel = rt::CSng(values[1]),
                    depreciation = rt::CSng(values[2]);
        // The current object's law rates and limit are passed back unchanged, so the save rewrites
        // only the edited figures.
        const float vat = a.VatRate(), allowances = a.CapitalAllowances();
        const double limit = a.ExpensiveCarLimit();
        // A failure, or a save the user called off, has been reported: the window stays.
        if (!planner.SaveSystemRates(
                {petrol, diesel, vat, allowances, limit, depreciation, straight, reducing}))
            return false;
    } catch (const rt::RuntimeError& e) {
        modMain::ReportError(e, QString::fromLatin1(ErrorLocation::SaveUserAssumptions));
        return false;
    }
    // The plan entry window's residual value follows the new rates.
    try {
        // The rates are already stored, so a failed recalculation is only reported and the dialog
        // still closes.
        Planner().Calculations().ResidualDate();
    } catch (const rt::RuntimeError& e) {
        modMain::ReportError(e, QString::fromLatin1(ErrorLocation::SaveUserAssumptions));
    }
    return true;
}

void frmSystemAssumptions::cmdOK_Click() {
    // A refused box or failed save returns false and keeps the dialog open with the user's edits.
    if (SaveSystemData())
        close();
}

void frmSystemAssumptions::cmdCancel_Click() {
    // Closing deletes the dialog, which drops the edits; nothing has been stored.
    close();
}

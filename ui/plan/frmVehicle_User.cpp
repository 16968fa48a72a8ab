// User tab and Employer and Employee tab.

#include "calc/PeriodRates.h"
#include "core/ErrorLocation.h"
#include "core/Globals.h"
#include "core/StandardFunctions.h"
#include "core/TaxYearRates.h"
#include "core/TextBoxPort.h"
#include "core/modMain.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/num/Format.h"
#include "runtime/num/Parse.h"
#include "runtime/num/Rounding.h"
#include "runtime/ui/MessageBox.h"
#include "ui/common/BoxInput.h"
#include "ui/common/ModalRunner.h"
#include "ui/common/TextBoxHelpers.h"
#include "ui/main/frmDefaultSettings.h"
#include "ui/plan/AccessoriesDialogAccess.h"
#include "ui/plan/ControlEvents.h"
#include "ui/plan/PlanAccess.h"
#include "ui/plan/frmVehicle.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <algorithm>
#include <functional>
#include <memory>

using rt::ui::Buttons;
using rt::ui::Icon;
using rt::ui::MsgBox;

namespace {

// Stores the rate only when it differs from the customer's, so choosing the rate already held
// neither writes it again nor calls PlanEdited.
void StoreCorporationTax(float rate) {
    if (rate == ui::plan::Customer().EmCorpTax())
        return;
    ui::plan::Customer().setEmCorpTax(rate);
    frmVehicle::PlanEdited();
}

// Limit on typed characters for the employer's name box; see the note where it is applied.
constexpr int kEmployerNameLength = 35;

// A rate box stores each number typed on the way (4 of 45), so a refused entry would keep a rate the user
// never chose. What the plan held before the first key since the box was last at rest is put back instead,
// the saved flag too.
class RateAtRest {
public:
    // The box is not owned; read and write reach the plan's rate, so one class serves both the
    // corporation tax and the income tax boxes.
    RateAtRest(QComboBox* box, std::function<float()> read, std::function<void(float)> write)
        : box_(box), read_(std::move(read)), write_(std::move(write)) {}
    // Called on each change of the box's text, before the rate is stored.
    void Changing() {
        // QLineEdit::isModified is set only by user edits and cleared by setText, so filling the
        // box from the plan never starts a snapshot, and later keys of the same typing keep the
        // first one.
        if (typing_ || !box_->lineEdit()->isModified())
            return;
        typing_ = true;
        // Snapshot of the rate and the saved flag, taken before this key's handler stores its
        // number.
        rate_ = read_();
        saved_ = gPlanSaved;
    }
    bool Typing() const { return typing_; }
    void Rest() { typing_ = false; }
    // typing_ is cleared first, so the next key typed starts a new snapshot. The saved flag is set
    // last, so whatever the write and the new text set along the way does not stay.
    void PutBack() {
        typing_ = false;
        write_(rate_);
        box_->setEditText(rt::Str(rate_));
        gPlanSaved = saved_;
    }

private:
    QComboBox* box_;
    std::function<float()> read_;
    std::function<void(float)> write_;
    bool typing_ = false;
    float rate_ = 0;
    bool saved_ = false;
};

// The input error's box, after which a refused rate box shows the rate from before the typing, not 0.
class PutBackBox : public core::TextBoxPort {
public:
    // Neither box nor rest is owned; rest must outlive this object. SetText ignores the text it is
    // given and puts back the snapshot, and Select does nothing.
    PutBackBox(QComboBox* box, RateAtRest& rest) : box_(box), rest_(rest) {}
    QString Text() const override { return box_->currentText(); }
    void SetText(const QString&) override { rest_.PutBack(); }
    void Select(int, int) override {}

private:
    QComboBox* box_;
    RateAtRest& rest_;
};

// A rate typed into a box, at single precision: text that is no number raises 13, one too large 6.
float SingleOf(const QString& text) {
    return rt::CSng(rt::ParseNumber(text));
}

} // namespace

// Connects each box, button and option of the user, employer and employee tabs to the plan. The
// rules store what is typed key by key, and some also check the value when the box loses focus.
void frmVehicle::ConnectUserTabs() {
    // --- User Details: each box keeps its whole text in the firm.
    clsFirm& (*firm)() = ui::plan::Firm;
    // Each box is paired with the clsFirm setter that receives its text. Post code is missing here
    // because it has its own rule below.
    const std::pair<QLineEdit*, void (clsFirm::*)(const QString&)> firmBoxes[] = {
        {txtUserName, &clsFirm::setFirmName}, {txtBusinessName, &clsFirm::setBusinessName},
        {txtAddress1, &clsFirm::setAddress1}, {txtAddress2, &clsFirm::setAddress2},
        {txtAddress3, &clsFirm::setAddress3}, {txtTown, &clsFirm::setTown},
        {txtCounty, &clsFirm::setCounty},     {txtTelephone, &clsFirm::setTel},
        {txtFaxNumber, &clsFirm::setFax},     {txtEmail, &clsFirm::setEmail},
        {txtWebAddress, &clsFirm::setWeb},
    };
    // set is captured by name because lambdas cannot capture a structured binding before C++20.
    for (const auto& [box, set] : firmBoxes)
        BindTextBox(box, [firm, set = set](const QString& text) { (firm().*set)(text); });
    QLineEdit* postCode = txtPostCode;
    // Example: typing "sw1" sets "SW1", and that second change stores it and calls PlanEdited; the
    // cursor goes to the end of the text, but never past position 10.
    QObject::connect(postCode, &QLineEdit::textChanged, postCode, [postCode](const QString& text) {
        Rule([&] {
            const QString upper = text.toUpper();
            if (upper != text) {
                postCode->setText(upper); // runs this rule again, which stores it
                postCode->setCursorPosition(std::min(10, static_cast<int>(upper.size())));
                return;
            }
            ui::plan::Firm().setPostCode(text);
            PlanEdited();
        });
    });
    // Giving the focus to the user name box brings its tab to the front.
    ui::OnGotFocus(txtUserName, [this] { SSTab1->setCurrentIndex(pwtUser); });

    // --- Fuel prices: the box shows pence per litre, the rates hold pounds.
    const auto fuelPrice = [](QLineEdit* box, void (clsSystemAssumptions::*set)(float)) {
        QObject::connect(box, &QLineEdit::textChanged, box, [box, set](const QString& text) {
            Rule([&] {
                // An emptied box stores 0 and returns before PlanEdited.
                if (text.isEmpty()) {
                    (ui::plan::Rates().*set)(0);
                    return;
                }
                // PlanEdited runs before parsing, so text that is refused still marks the plan
                // edited.
                PlanEdited();
                // Example: "125.9" is stored as 1.259; the division is done in double and brought
                // back to single precision.
                try {
                    (ui::plan::Rates().*set)(rt::CSng(SingleOf(text) / 100.0));
                } catch (const rt::RuntimeError& e) {
                    modMain::ShowInputError(e.Number(), e.Description(), *box);
                }
            });
        });
        // On leaving, the box is checked as pence: 10 or less, or more than 300, gives a message,
        // but the typed value stays stored; 300 itself passes. The box is then formatted in both
        // cases.
        ui::OnLostFocus(box, [box] {
            Rule([box] {
                const double pence = StandardFunctions::ToCurrency(box->text()).ToDouble();
                if (pence <= 10)
                    MsgBox(QStringLiteral("The fuel rate must be greater than 10p"), Buttons::OKOnly,
                           Icon::None, QStringLiteral("Error"));
                else if (pence > 300)
                    MsgBox(QStringLiteral("The fuel rate must be less than 300p"), Buttons::OKOnly,
                           Icon::None, QStringLiteral("Error"));
                modMain::FormatAmountBox(*box);
            });
        });
    };
    fuelPrice(txtPriceOfPetrol, &clsSystemAssumptions::setPetrol);
    fuelPrice(txtPriceOfDiesel, &clsSystemAssumptions::setDiesel);

    // --- Employer's details.
    for (QComboBox* combo : {cmbEmployersName, cmbCorpTax, cmbTax})
        combo->setCompleter(nullptr); // typed text stays as typed, key by key
    QComboBox* employer = cmbEmployersName;
    // The length holds for typing only: a loaded plan's longer name is shown and kept whole.
    ui::LimitTyping(employer->lineEdit(), kEmployerNameLength);
    // A drop-down opened and closed puts the same text back: that is no edit.
    const auto employerName = [](const QString& text) {
        // editTextChanged and textActivated both call this rule, so the equality check keeps a
        // repeated text from marking the plan edited twice.
        Rule([&] {
            if (text == ui::plan::Customer().CustomerName())
                return;
            ui::plan::Customer().setCustomerName(text);
            PlanEdited();
        });
    };
    QObject::connect(employer, &QComboBox::editTextChanged, employer, employerName);
    QObject::connect(employer, &QComboBox::textActivated, employer, employerName);
    // The employer box brings the employer tab to the front when it gets the focus.
    ui::OnGotFocus(employer, [this] { SSTab1->setCurrentIndex(pwtEmployer); });
    BindTextBox(txtEmployersRef, [](const QString& text) { ui::plan::Customer().setCustomerRef(text); });
    BindTextBox(txtEmployeesName, [](const QString& text) { ui::plan::Customer().setEmployeeName(text); });
    // The caption is refreshed once, when any of these three boxes is left, rather than on each
    // key.
    for (QWidget* w : {static_cast<QWidget*>(employer), static_cast<QWidget*>(txtEmployersRef),
                       static_cast<QWidget*>(txtEmployeesName)})
        ui::OnLostFocus(w, [this] { Rule([this] { ShowPlanCaption(); }); });

    // After the VAT answer is stored, an open accessories dialog rechecks its total, and then the
    // residual is computed again.
    BindYesNoPair(optVATRegistered, [](bool yes) {
        ui::plan::Customer().setVatRegistered(yes);
        if (auto* prices = ui::AccessoriesDialog())
            prices->CheckAccTotal();
        RecomputeResidual();
    });

    // Typed rates join the list, so that each rate used in this window can be chosen again.
    QComboBox* corpTax = cmbCorpTax;
    // A shared_ptr is used because the lambdas of several connections need the same snapshot, and
    // it must live as long as they do.
    const auto corpTaxAtRest = std::make_shared<RateAtRest>(
        corpTax, [] { return ui::plan::Customer().EmCorpTax(); },
        [](float rate) { ui::plan::Customer().setEmCorpTax(rate); });
    // Qt calls slots in the order they were connected, so the snapshot is taken before the rule
    // below stores the rate of this key.
    QObject::connect(corpTax, &QComboBox::editTextChanged, corpTax,
                     [corpTaxAtRest] { corpTaxAtRest->Changing(); });
    QObject::connect(
        corpTax, &QComboBox::editTextChanged, corpTax, [corpTax, corpTaxAtRest](const QString& text) {
            Rule([&] {
                // An empty box stores nothing and gives no error; the lost-focus rule refills it.
                if (text.isEmpty())
                    return;
                float rate = 0;
                try {
                    rate = SingleOf(text);
                } catch (const rt::RuntimeError& e) {
                    // Only text that is not a number, typed by the user, brings the earlier rate
                    // back through PutBackBox; an overflow, or text that was not typed, shows the
                    // error on the box's own line edit.
                    if (e.Number() == rt::errTypeMismatch && corpTaxAtRest->Typing()) {
                        // The PutBackBox lives only for this call, on the stack, and uses the
                        // shared snapshot.
                        PutBackBox box(corpTax, *corpTaxAtRest);
                        modMain::ShowInputError(e.Number(), e.Description(), box);
                    } else {
                        modMain::ShowInputError(e.Number(), e.Description(), *corpTax->lineEdit());
                    }
                    return;
                }
                // Each text that parses is added once. Example: typing 19 adds both "1" and "19"
                // to the list.
                if (corpTax->findText(text, Qt::MatchExactly) < 0)
                    corpTax->addItem(text);
                StoreCorporationTax(rate);
            });
        });
    // An emptied box stores nothing: once left, it shows again the rate the plan keeps and uses.
    ui::OnLostFocus(corpTax, [corpTax, corpTaxAtRest] {
        Rule([&] {
            // Leaving the box ends the typing, so the next key starts a new snapshot.
            corpTaxAtRest->Rest();
            if (corpTax->currentText().isEmpty())
                corpTax->setEditText(rt::Str(ui::plan::Customer().EmCorpTax()));
        });
    });
    // Choosing a listed rate stores it through the same equality check as typed rates.
    QObject::connect(corpTax, &QComboBox::textActivated, corpTax, [](const QString& text) {
        Rule([&] {
            if (text.isEmpty())
                return;
            StoreCorporationTax(SingleOf(text));
        });
    });

    QLineEdit* depRate = txtDepRate;
    ui::TakeNumbersOnly(depRate, false);
    QObject::connect(depRate, &QLineEdit::textChanged, depRate, [depRate] {
        Rule([&] {
            // The text is first checked as numeric by the shared validator, before it is read.
            StandardFunctions::ValidateNumericText(*depRate, false, QVariant(QString()), false);
            const QString text = depRate->text();
            // Emptying the box stores 0 without PlanEdited, but the residual is still computed
            // again.
            if (text.isEmpty()) {
                ui::plan::Customer().setEmDepreciation(0);
            } else {
                PlanEdited();
                try {
                    // Example: "150" is replaced by "100"; that change runs the rule again, which
                    // stores 100 and computes the residual.
                    if (rt::ParseNumber(text) > 100) {
                        depRate->setText(QStringLiteral("100")); // runs this rule again
                        return;
                    }
                    ui::plan::Customer().setEmDepreciation(SingleOf(text));
                } catch (const rt::RuntimeError& e) {
                    // After an error the residual is not computed again.
                    modMain::ShowInputError(e.Number(), e.Description(), *depRate);
                    return;
                }
            }
            RecomputeResidual();
        });
    });
    // toggled fires for the button turned off and for the one turned on; only the one turned on
    // acts, so a switch runs the rule once.
    for (QRadioButton* button : optDepreciationType)
        QObject::connect(button, &QRadioButton::toggled, button, [this](bool on) {
            if (!on)
                return;
            Rule([this] {
                // Button 1 sets reducing balance and button 0 sets straight line; both flags are
                // written each time from the buttons' states.
                ui::plan::Customer().setEmReducingBalance(optDepreciationType[1]->isChecked());
                ui::plan::Customer().setEmStraightLine(optDepreciationType[0]->isChecked());
                PlanEdited();
                RecomputeResidual();
            });
        });

    // --- Employee's details.
    QComboBox* incomeTax = cmbTax;
    const auto incomeTaxAtRest = std::make_shared<RateAtRest>(
        incomeTax, [] { return ui::plan::Terms().IncomeTax(); },
        [](float rate) { ui::plan::Terms().setIncomeTax(rate); });
    QObject::connect(incomeTax, &QComboBox::editTextChanged, incomeTax,
                     [incomeTaxAtRest] { incomeTaxAtRest->Changing(); });
    // Text that is not numeric is ignored while typing; it is refused only when the box is left.
    const auto incomeTaxRule = [incomeTax](const QString& text) {
        Rule([&] {
            // Example: with 40 held, typing "4x" stores 4 on "4" and ignores "4x"; leaving the box
            // shows the message and puts 40 back, with the saved flag as it was.
            if (!rt::IsNumeric(text))
                return;
            try {
                const float rate = SingleOf(text);
                if (rate == ui::plan::Terms().IncomeTax())
                    return;
                ui::plan::Terms().setIncomeTax(rate);
                PlanEdited();
            } catch (const rt::RuntimeError& e) {
                // This catch is reached by numeric text that SingleOf still refuses, such as a
                // number too large for single precision.
                modMain::ShowInputError(e.Number(), e.Description(), *incomeTax->lineEdit());
            }
        });
    };
    QObject::connect(incomeTax, &QComboBox::editTextChanged, incomeTax, incomeTaxRule);
    QObject::connect(incomeTax, &QComboBox::textActivated, incomeTax, incomeTaxRule);
    ui::OnLostFocus(incomeTax, [incomeTax, incomeTaxAtRest] {
        Rule([&] {
            // The box's message takes the focus and gives it back: the typing ends before it.
            const bool typed = incomeTaxAtRest->Typing();
            incomeTaxAtRest->Rest();
            // A numeric text is already stored by the rule above, so leaving the box needs nothing
            // more.
            if (rt::IsNumeric(incomeTax->currentText()))
                return;
            MsgBox(QStringLiteral("Marginal Tax must be numeric"), Buttons::OKOnly, Icon::Exclamation);
            // The box shows again the rate the plan keeps and uses: the one from before the typing.
            if (typed)
                incomeTaxAtRest->PutBack();
            else
                incomeTax->setEditText(rt::Str(ui::plan::Terms().IncomeTax()));
        });
    });

    // The message appears only when the answer is yes and the car's transmission is exactly
    // "Automatic".
    BindYesNoPair(optDisability, [](bool yes) {
        ui::plan::Customer().setDisability(yes);
        if (yes && ui::plan::Car().Transmission() == QStringLiteral("Automatic"))
            MsgBox(QStringLiteral(
                       "The employee can benefit from using the CO2 value from a manual car equivalent"),
                   Buttons::OKOnly, Icon::Information, QStringLiteral("Benefit"));
    });

    // --- Set as default: the caption tells that it worked until the focus moves on.
    QPushButton* defaults = cmdDetailDefaults;
    QObject::connect(defaults, &QPushButton::clicked, defaults, [defaults] {
        Rule([defaults] {
            // The caption changes only when saving the defaults reports success; otherwise it
            // keeps its text.
            if (ui::plan::Customer().SaveDefaultCustomerData())
                defaults->setText(QStringLiteral("Default set"));
        });
    });
    // Leaving the button sets its caption back, whether or not the save worked.
    ui::OnLostFocus(defaults, [defaults] { defaults->setText(QStringLiteral("Set as default")); });

    // Each note button opens the default settings window at its own topic and runs it modally.
    const std::pair<QPushButton*, DefaultSettingsTopic> notes[] = {
        {cmdDefaultInfoEmployeeTab, dstDefaultSettings}, {cmdDisability, dstDisability}};
    for (const auto& [button, topic] : notes)
        connect(button, &QPushButton::clicked, this, [topic = topic] {
            frmDefaultSettings& window = frmDefaultSettings::Load();
            window.choose(topic);
            ui::RunModal(window);
        });
}

// Pounds are shown as pence with two decimals. Example: a stored 1.259 shows as "125.90".
void frmVehicle::ShowFuelPrices() {
    const clsSystemAssumptions& rates = ui::plan::Rates();
    txtPriceOfPetrol->setText(rt::Format(static_cast<float>(rates.Petrol() * 100.0f), "0.00"));
    txtPriceOfDiesel->setText(rt::Format(static_cast<float>(rates.Diesel() * 100.0f), "0.00"));
}

// The firm's boxes and the fuel boxes are filled from the plan.
void frmVehicle::ShowSharedRows() {
    // The boxes take what the plan already holds: the plan is as saved (or unsaved) as before.
    const bool saved = gPlanSaved;
    try {
        Fill([this] { GetFirmDetails(); });
        Fill([this] { ShowFuelPrices(); });
        // The flag is put back only when both fills succeed; after an error, the error is reported
        // and the flag stays as the fills left it.
        gPlanSaved = saved;
    } catch (const rt::RuntimeError& e) {
        modMain::ReportError(e, QString::fromLatin1(ErrorLocation::GetMainData));
    }
}

// The VAT and allowance rates come from the car's period and are computed before the boxes are
// filled.
void frmVehicle::ShowLawRates() {
    clsVehicle& car = ui::plan::Car();
    const calc::PeriodRates vat = calc::VatRatesOfThePeriod(car);
    const calc::PeriodRates allowances = calc::AllowanceRatesOfThePeriod(car);
    const bool contractHire = ui::plan::Terms().CHSelected();
    Fill([&] {
        txtVAT->setText(vat.rates);
        txtVAT->setToolTip(vat.Text(QStringLiteral("%")));
        // Under contract hire, the capital allowances box and its tip show None instead of the
        // period's rates.
        txtCapitalAllowances->setText(contractHire ? QStringLiteral("None") : allowances.rates);
        txtCapitalAllowances->setToolTip(contractHire ? QStringLiteral("None: the car is on contract hire")
                                                      : allowances.Text(QStringLiteral("%")));
        // The limit is shown with thousands separators and two decimals.
        txtExpensiveCarLimit->setText(rt::Format(core::rates::kExpensiveCarLimit, QStringLiteral("##,0.00")));
        txtExpensiveCarLimit->setToolTip(core::rates::ExpensiveCarRulesText());
        // The label is shown only when vat.first is above 0; otherwise it is emptied.
        lblLawRates->setText(vat.first > 0 ? QStringLiteral("The law's rates of ") + vat.Years() +
                                                 QStringLiteral(", as the figures use them")
                                           : QString());
    });
}

// Each box is filled from the firm in the table's order, post code included, so the post code's
// upper-case rule also runs on the loaded text.
void frmVehicle::GetFirmDetails() {
    const clsFirm& firm = ui::plan::Firm();
    const std::pair<QLineEdit*, QString> boxes[] = {
        {txtUserName, firm.FirmName()}, {txtBusinessName, firm.BusinessName()},
        {txtAddress1, firm.Address1()}, {txtAddress2, firm.Address2()},
        {txtAddress3, firm.Address3()}, {txtTown, firm.Town()},
        {txtCounty, firm.County()},     {txtPostCode, firm.PostCode()},
        {txtTelephone, firm.Tel()},     {txtFaxNumber, firm.Fax()},
        {txtEmail, firm.Email()},       {txtWebAddress, firm.Web()},
    };
    for (const auto& [box, text] : boxes)
        box->setText(text);
}

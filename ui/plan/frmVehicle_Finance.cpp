// Finance tab: the two finance rates, contract hire of the company car and a personal contract purchase
// of the own car. A section not chosen shows "0" in each box and keeps the typed text aside in the box's
// "Tag" property, so that choosing it again brings the text back.

#include "core/StandardFunctions.h"
#include "runtime/num/Format.h"
#include "runtime/num/Parse.h"
#include "runtime/num/Rounding.h"
#include "ui/common/BoxInput.h"
#include "ui/common/TextBoxHelpers.h"
#include "ui/plan/AccessoriesDialogAccess.h"
#include "ui/plan/ControlEvents.h"
#include "ui/plan/PlanAccess.h"
#include "ui/plan/frmVehicle.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QRadioButton>
#include <QTabWidget>

using ui::plan::Terms;

namespace {

// The name of the dynamic property that holds a box's text while its section is held back.
const char* const kKeptText = "Tag";

double NumberIn(const QString& text) {
    // Empty or non-numeric text counts as 0.
    return rt::IsNumeric(text) ? rt::ParseNumber(text) : 0;
}

// Grey while held back, white again when released, in every colour group (a disabled box keeps it too).
void SetBackColour(QLineEdit* box, bool heldBack) {
    // Colours come from the application palette, not the box's own, so releasing a box gives back
    // the system base colour even after it was greyed.
    const QPalette system = QApplication::palette();
    const QColor colour = heldBack ? system.color(QPalette::Active, QPalette::Window)
                                   : system.color(QPalette::Active, QPalette::Base);
    QPalette p = box->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::Base, colour);
    box->setPalette(p);
}

QString MilesPerAnnum(int32_t miles) {
    return QStringLiteral("(") + rt::Format(miles, QStringLiteral("#,#")) +
           QStringLiteral(" miles per annum)");
}

} // namespace

void frmVehicle::ConnectFinanceTab() {
    // Finance rates: an empty box stores 0 without marking the plan unsaved; above 100 becomes "100".
    const auto rateBox = [](QLineEdit* box, void (clsCusAssumptions::*set)(float)) {
        ui::TakeNumbersOnly(box, false);
        QObject::connect(box, &QLineEdit::textChanged, box, [box, set] {
            Rule([&] {
                StandardFunctions::ValidateNumericText(*box, false, QVariant(QString()), false);
                if (box->text().isEmpty()) {
                    (Terms().*set)(0);
                    return;
                }
                PlanEdited();
                if (rt::ParseNumber(box->text()) > 100)
                    box->setText(QStringLiteral("100"));
                (Terms().*set)(rt::CSng(rt::ParseNumber(box->text())));
            });
        });
        FormatAmountOnLeave(box);
    };
    rateBox(txtEmpCCFinance, &clsCusAssumptions::setCCFinance);
    rateBox(txtEmpOCFinance, &clsCusAssumptions::setCOFinance);
    // Only the company-car rate box switches to the Finance tab when it gets focus.
    ui::OnGotFocus(txtEmpCCFinance, [this] { SSTab1->setCurrentIndex(pwtFinance); });

    // Amounts: an empty box leaves the property as it was until the box is left.
    using Set = void (clsCusAssumptions::*)(double);
    // scale converts what is shown into what is stored. The pence boxes pass 100, so typing 45
    // stores 0.45.
    const auto amount = [](QLineEdit* box, Set set, double scale = 1) {
        BindNumberBox(box, WhenEmpty::KeepProperty, [set, scale](double v) { (Terms().*set)(v / scale); });
        FormatAmountOnLeave(box);
    };
    const auto miles = [](QLineEdit* box, Set set) {
        BindNumberBox(box, WhenEmpty::KeepProperty, [set](double v) { (Terms().*set)(v); });
        FormatWholeOnLeave(box);
    };
    const auto contractMiles = [](QLineEdit* box, void (clsCusAssumptions::*set)(int32_t)) {
        BindNumberBox(box, WhenEmpty::KeepProperty, [set](double v) { (Terms().*set)(rt::CLng(v)); });
        FormatWholeOnLeave(box);
    };
    amount(txtCHMonthlyCharge, &clsCusAssumptions::setCHMonthlyCharge);
    amount(txtCHServiceCharge, &clsCusAssumptions::setCHServiceCharge);
    contractMiles(txtCHAnnualMileage, &clsCusAssumptions::setCHAnnualMileage);
    miles(txtCHExcessFirstMiles, &clsCusAssumptions::setCHExcessFirstMiles);
    amount(txtCHExcessFirstPence, &clsCusAssumptions::setCHExcessFirstPence, 100);
    amount(txtCHExcessSecondPence, &clsCusAssumptions::setCHExcessSecondPence, 100);
    amount(txtPCPMonthlyCharge, &clsCusAssumptions::setPCPMonthlyCharge);
    contractMiles(txtPCPAnnualMileage, &clsCusAssumptions::setPCPAnnualMileage);
    miles(txtPCPExcessFirstMiles, &clsCusAssumptions::setPCPExcessFirstMiles);
    amount(txtPCPExcessFirstPence, &clsCusAssumptions::setPCPExcessFirstPence, 100);
    amount(txtPCPExcessSecondPence, &clsCusAssumptions::setPCPExcessSecondPence, 100);

    // Yes maps to 1, which releases the section's controls, and No maps to 0, which holds them
    // back.
    BindYesNoPair(optCHSelected, [this](bool yes) {
        Terms().setCHSelected(yes);
        suppressContractHire(yes ? 1 : 0);
    });
    BindYesNoPair(optPCPSelected, [this](bool yes) {
        Terms().setPCPSelected(yes);
        suppressPersonalHire(yes ? 1 : 0);
    });
    using Flag = void (clsCusAssumptions::*)(bool);
    const std::pair<const OptionPair*, Flag> flags[] = {
        {&optCHIncludeIns, &clsCusAssumptions::setCHIncludeInsurance},
        {&optCHIncludeRoadTax, &clsCusAssumptions::setCHIncludeRoadTax},
        {&optCHIncludeBreakD, &clsCusAssumptions::setCHIncludeBreakDown},
        {&optPCPIncludeIns, &clsCusAssumptions::setPCPIncludeInsurance},
        {&optPCPIncludeRoadTax, &clsCusAssumptions::setPCPIncludeRoadTax},
        {&optPCPIncludeService, &clsCusAssumptions::setPCPService},
        {&optPCPIncludeBreakD, &clsCusAssumptions::setPCPBreakD},
    };
    // set = set makes a plain copy, because in C++17 a lambda cannot capture a structured binding.
    for (const auto& [pair, set] : flags)
        BindYesNoPair(*pair, [set = set](bool yes) { (Terms().*set)(yes); });

    ui::OnClick(lblCHPrivateUsage, [this] { Rule([this] { PrivateUsageClick(); }); });
}

void frmVehicle::PrivateUsageClick() {
    // Replaces the miles text only when there are no private miles. Otherwise the label keeps what
    // suppressContractHire wrote.
    if (Terms().PrivateMiles() == 0)
        lblCHPrivateUsage->setText(QStringLiteral("(No private miles)"));
}

// Index 1 holds a control back and 0 releases it. Option buttons are only disabled, so their
// checked state survives. A text box with "250" becomes "0" and keeps "250" aside. A second
// hold-back sees "0", which is not above 0, so "250" is kept. Releasing brings "250" back. A box
// with nothing kept stays "0".
void frmVehicle::suppressCHoptions(int16_t Index, int16_t InputType, QLineEdit* tbIn, QRadioButton* optIn) {
    if (InputType == itOptionButton) {
        optIn->setEnabled(Index != 1);
        return;
    }
    if (Index == 1) {
        tbIn->setEnabled(false);
        // Only a figure worth keeping replaces the kept text: holding back twice loses nothing.
        if (NumberIn(tbIn->text()) > 0)
            tbIn->setProperty(kKeptText, tbIn->text());
        tbIn->setText(QStringLiteral("0"));
        SetBackColour(tbIn, true);
    } else {
        tbIn->setEnabled(true);
        const QString kept = tbIn->property(kKeptText).toString();
        if (!kept.isEmpty())
            tbIn->setText(kept);
        SetBackColour(tbIn, false);
    }
}

void frmVehicle::suppressContractHire(int16_t Index) {
    if (Index != 0 && Index != 1)
        return;
    // The section's own controls are released when it is chosen (Index 1). The company-car finance
    // rate gets Index itself, so it is held back exactly when contract hire is chosen.
    const int16_t holdBack = Index == 0 ? 1 : 0;
    const OptionPair* pairs[] = {&optCHIncludeIns, &optCHIncludeRoadTax, &optCHIncludeBreakD};
    suppressCHoptions(holdBack, itTextBox, txtCHMonthlyCharge, nullptr);
    for (const OptionPair* pair : pairs) {
        suppressCHoptions(holdBack, itOptionButton, nullptr, (*pair)[0]);
        suppressCHoptions(holdBack, itOptionButton, nullptr, (*pair)[1]);
    }
    for (QLineEdit* box : {txtCHServiceCharge, txtCHAnnualMileage, txtCHExcessFirstMiles,
                           txtCHExcessFirstPence, txtCHExcessSecondPence})
        suppressCHoptions(holdBack, itTextBox, box, nullptr);
    suppressCHoptions(Index, itTextBox, txtEmpCCFinance, nullptr);

    clsCusAssumptions& terms = Terms();
    // Not chosen: each include flag and personal use is cleared, whatever the buttons still show.
    if (Index == 0) {
        terms.setCHIncludeInsurance(false);
        terms.setCHIncludeRoadTax(false);
        terms.setCHIncludeBreakDown(false);
        terms.setCHPersonalUse(false);
        lblCHPrivateUsage->setText(QStringLiteral("-"));
        return;
    }
    terms.setCHPersonalUse(terms.PrivateMiles() > 0);
    const std::pair<const OptionPair*, void (clsCusAssumptions::*)(bool)> flags[] = {
        {&optCHIncludeIns, &clsCusAssumptions::setCHIncludeInsurance},
        {&optCHIncludeRoadTax, &clsCusAssumptions::setCHIncludeRoadTax},
        {&optCHIncludeBreakD, &clsCusAssumptions::setCHIncludeBreakDown},
    };
    // The Yes buttons kept their state while disabled, so choosing the section again brings back
    // their flags and marks the plan edited for each one.
    for (const auto& [pair, set] : flags)
        if ((*pair)[1]->isChecked()) {
            (terms.*set)(true);
            PlanEdited();
        }
    lblCHPrivateUsage->setText(MilesPerAnnum(terms.PrivateMiles()));
    PrivateUsageClick();
}

void frmVehicle::suppressPersonalHire(int16_t Index) {
    if (Index != 0 && Index != 1)
        return;
    const int16_t holdBack = Index == 0 ? 1 : 0;
    const std::pair<const OptionPair*, void (clsCusAssumptions::*)(bool)> flags[] = {
        {&optPCPIncludeIns, &clsCusAssumptions::setPCPIncludeInsurance},
        {&optPCPIncludeRoadTax, &clsCusAssumptions::setPCPIncludeRoadTax},
        {&optPCPIncludeBreakD, &clsCusAssumptions::setPCPBreakD},
        {&optPCPIncludeService, &clsCusAssumptions::setPCPService},
    };
    suppressCHoptions(holdBack, itTextBox, txtPCPMonthlyCharge, nullptr);
    for (const auto& [pair, set] : flags) {
        suppressCHoptions(holdBack, itOptionButton, nullptr, (*pair)[0]);
        suppressCHoptions(holdBack, itOptionButton, nullptr, (*pair)[1]);
    }
    for (QLineEdit* box :
         {txtPCPAnnualMileage, txtPCPExcessFirstMiles, txtPCPExcessFirstPence, txtPCPExcessSecondPence})
        suppressCHoptions(holdBack, itTextBox, box, nullptr);
    // As with contract hire, the own-car finance rate is held back while the personal contract
    // purchase is chosen.
    suppressCHoptions(Index, itTextBox, txtEmpOCFinance, nullptr);

    clsCusAssumptions& terms = Terms();
    for (const auto& [pair, set] : flags) {
        if (Index == 0) {
            (terms.*set)(false);
        } else if ((*pair)[1]->isChecked()) {
            (terms.*set)(true);
            PlanEdited();
        }
    }
}

// Copies a few contribution, fuel and contract hire controls into the plan (a box without a number gives 0).
// Mileage-rate boxes show pence; the rates hold pounds.
void frmVehicle::saveFinancedata() {
    clsCusAssumptions& terms = Terms();
    terms.setEmpContCapitalcosts(NumberIn(txtCapitalCost->text()));
    terms.setEmpContributionToCar(NumberIn(txtContAnnualCosts->text()));
    // Divides by 100 to turn pence into pounds: 45 is stored as 0.45.
    terms.setERCCBusinessMileageRate(rt::CSng(NumberIn(txtERCCBusinessMileageRate->text()) / 100));
    terms.setEROCBusinessMileageRate(rt::CSng(NumberIn(txtEROCBusinessMileageRate->text()) / 100));
    const auto yes = [](const OptionPair& pair) {
        return modMain::YesNoOptionPair(1, *pair[1], *pair[0], false);
    };
    const auto truth = [](bool b) { return b ? QStringLiteral("True") : QStringLiteral("False"); };
    // The business actual-cost flags are stored as the text "True" or "False". The private ones
    // are stored as bool.
    terms.setERCCBusinessActualCost(truth(yes(optERCCBusinessActualCost)));
    terms.setERCCPrivateActualCost(yes(optERCCPrivateActualCost));
    terms.setEROCBusinessActualCost(truth(yes(optEROCBusinessActualCost)));
    terms.setEROCPrivateActualCost(yes(optEROCPrivateActualCost));
    terms.setCHMonthlyCharge(NumberIn(txtCHMonthlyCharge->text()));
    terms.setCHIncludeRoadTax(yes(optCHIncludeRoadTax));
    // The prices dialog is asked to check its totals only when it is available.
    if (auto* prices = ui::AccessoriesDialog())
        prices->CheckAccTotal();
}

// The same controls back from the plan, numbers as plain text.
void frmVehicle::LoadFinanceData() {
    const clsCusAssumptions& terms = Terms();
    Fill([&] { txtCapitalCost->setText(rt::Str(terms.EmpContCapitalcosts())); });
    Fill([&] { txtContAnnualCosts->setText(rt::Str(terms.EmpContributionToCar())); });
    Fill([&] {
        // Multiplies by 100 for display, the reverse of saveFinancedata, so a stored 0.45 shows as
        // 45.
        txtERCCBusinessMileageRate->setText(rt::Str(rt::CSng(terms.ERCCBusinessMileageRate() * 100.0)));
    });
    Fill([&] {
        txtEROCBusinessMileageRate->setText(rt::Str(rt::CSng(terms.EROCBusinessMileageRate() * 100.0)));
    });
    // Business flags are read back from their stored text. Private flags are stored as bool and
    // set directly.
    Fill([&] { SetPair(optERCCBusinessActualCost, ui::plan::TextIsTrue(terms.ERCCBusinessActualCost())); });
    Fill([&] { SetPair(optERCCPrivateActualCost, terms.ERCCPrivateActualCost()); });
    Fill([&] { SetPair(optEROCBusinessActualCost, ui::plan::TextIsTrue(terms.EROCBusinessActualCost())); });
    Fill([&] { SetPair(optEROCPrivateActualCost, terms.EROCPrivateActualCost()); });
    Fill([&] { txtCHMonthlyCharge->setText(rt::Str(terms.CHMonthlyCharge())); });
    Fill([&] { SetPair(optCHIncludeRoadTax, terms.CHIncludeRoadTax()); });
    Fill([&] { txtPCPMonthlyCharge->setText(rt::Str(terms.PCPMonthlyCharge())); });
}

// Main tab: car details, mileage, running costs and road tax.

#include "calc/PeriodRates.h"
#include "core/StandardFunctions.h"
#include "core/TaxYearRates.h"
#include "model/PlanRules.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/num/Format.h"
#include "runtime/num/Parse.h"
#include "runtime/num/Rounding.h"
#include "runtime/ui/MessageBox.h"
#include "ui/common/BoxInput.h"
#include "ui/common/TextBoxHelpers.h"
#include "ui/main/info/InfoWindows.h"
#include "ui/plan/AccessoriesDialogAccess.h"
#include "ui/plan/ControlEvents.h"
#include "ui/plan/PlanAccess.h"
#include "ui/plan/frmVehicle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QTabWidget>

#include <utility>
#include <vector>

using rt::ui::Buttons;
using rt::ui::Icon;
using rt::ui::MsgBox;
using ui::plan::Car;
using ui::plan::Engine;
using ui::plan::Terms;

namespace {

// Connects the Main tab's car-detail, price, registration, mileage and running-cost controls to
// the shared vehicle, assumptions and engine objects, and holds the rules those controls run. Each
// handler wraps its work in Rule; most handlers store the new value, call PlanEdited and, where
// the tax can change, run CalculateRoadTax and AdvisoryCheck. dtpRegDate_Change refuses dates
// before kRegistrationFloor, sets the age band, locks the CO2 tick for cars the vehicle says
// predate CO2 figures, moves the purchase date and unloads the accessory dialog. It also sets
// purchaseFollowedBeforeStart_, which RegDateWarnings reads and clears when the date editor loses
// focus, so the message about buying before the period shows once each time the purchase date
// crosses the start.
const QDate kRegistrationFloor(1990, 1, 1);
// A car registered before this date stores its age as the number of days up to it, plus an
// Over/Under 4 Years band. Later dates show Not Relevant and store 0 days. A registration exactly
// two years earlier stores 730 days.
const QDate kAgeBandDate(2002, 4, 6);

// Fixed texts that NotAvailable puts in a box when the car lacks that figure. Neither text parses
// as a number, so the boxes' rules store 0 while the text is shown.
const QString kNoCo2 = QStringLiteral("No Approved Co2");
const QString kNoCC = QStringLiteral("No recognised CC");

// Runs the shared numeric-text validation before a rule parses the box. Both callers skip it for a
// disabled box, which holds fixed text.
void Filter(QLineEdit* box) {
    StandardFunctions::ValidateNumericText(*box, false, QVariant(QString()), false);
}

// On Return or Enter, runs before (when given) and then moves focus to next, both inside Rule;
// other keys are ignored. before is moved into the handler, so it lives as long as the connection
// does.
void FocusOnEnter(QLineEdit* box, QWidget* next, std::function<void()> before = {}) {
    ui::OnKeyPress(box, [next, before = std::move(before)](int key) {
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return;
        frmVehicle::Rule([&] {
            if (before)
                before();
            next->setFocus();
        });
    });
}

} // namespace

void frmVehicle::ConnectMainTab() {
    using ui::OnClick;
    using ui::OnLostFocus;

    // Car details
    BindTextBox(txtModel, [](const QString& t) { Car().setManufacturer(t); });
    ui::OnGotFocus(txtModel, [this] { SSTab1->setCurrentIndex(pwtMain); });
    BindTextBox(txtVehicle, [](const QString& t) { Car().setMakeModel(t); });

    ui::TakeNumbersOnly(txtCubicCapacity, false);
    ui::TakeNumbersOnly(txtCo2, false);
    connect(txtCubicCapacity, &QLineEdit::textChanged, this,
            [this] { Rule([this] { CubicCapacityChange(); }); });
    // A click on the enabled box selects all of its text, first putting the cursor at 0 when the
    // text is just "0", and then recalculates the road tax. Clicks on the disabled box, which
    // shows kNoCC, are ignored.
    OnClick(txtCubicCapacity, [this] {
        if (!txtCubicCapacity->isEnabled())
            return;
        Rule([this] {
            if (txtCubicCapacity->text() == QLatin1String("0"))
                txtCubicCapacity->setCursorPosition(0);
            txtCubicCapacity->setSelection(0, static_cast<int>(txtCubicCapacity->text().length()));
            CalculateRoadTax();
        });
    });
    OnLostFocus(txtCubicCapacity, [this] { Rule([this] { modMain::BlankToZero(*txtCubicCapacity); }); });
    // Ticking replaces the box's text with kNoCC under a 16-character limit; unticking restores
    // the saved text under a 5-character limit. The car's no-CC flag follows the tick.
    connect(chkCC, &QCheckBox::toggled, this, [this](bool on) {
        Rule([&] { NotAvailable(on, txtCubicCapacity, kNoCC, 16, 5, [](bool v) { Car().setNoCC(v); }); });
    });

    connect(cmbTransmission, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Index -1 means the combo has no current item, so nothing is stored. Choosing the
        // transmission already stored returns early, so PlanEdited does not run for it.
        if (index < 0)
            return;
        Rule([&] {
            const QString chosen = cmbTransmission->itemText(index);
            if (chosen == Car().Transmission())
                return; // the drop-down opened and closed on the same item
            Car().setTransmission(chosen);
            PlanEdited();
        });
    });

    BindNumberBox(txtMPG, WhenEmpty::StoreZero, [](double v) { Car().setMPG(rt::CSng(v)); });
    OnLostFocus(txtMPG, [this] { Rule([this] { modMain::BlankToZero(*txtMPG); }); });

    // Only options 1 and 2 are connected; each stores the text of its Tag property as the fuel.
    // The false half of a toggle is skipped, so a fuel switch runs the rule once, for the option
    // being turned on.
    for (int i = 1; i <= 2; ++i) {
        QRadioButton* option = optFuel[static_cast<size_t>(i)];
        connect(option, &QRadioButton::toggled, this, [this, option](bool on) {
            if (!on)
                return;
            Rule([&] {
                Car().setFuel(option->property("Tag").toString());
                PlanEdited();
                CalculateRoadTax();
                AdvisoryCheck();
            });
        });
    }
    OnClick(Label14, [] { Rule([] { MsgBox(Car().Fuel(), Buttons::OKOnly); }); });

    connect(txtCo2, &QLineEdit::textChanged, this, [this] { Rule([this] { Co2Change(); }); });
    OnClick(txtCo2, [this] { Rule([this] { Co2Change(); }); });
    connect(ChkCo2, &QCheckBox::toggled, this, [this](bool on) {
        Rule([&] {
            NotAvailable(on, txtCo2, kNoCo2, 19, 3, [](bool v) { Car().setNoApprovedCo2(v); });
            CalculateRoadTax(); // a figure of 0 is a zero-emission car only without the tick
        });
    });
    connect(CO2Notes, &QPushButton::clicked, this, [this] { info::ShowCO2Guide(this); });
    connect(cmdEuroIVInfo, &QPushButton::clicked, this, [this] { info::ShowEuroIVInfo(this); });

    // Lower-case input is replaced by capitals. The replacement raises textChanged again, and that
    // inner pass stores the text and marks the plan edited, so each keystroke is stored once.
    connect(txtVehicleReg, &QLineEdit::textChanged, this, [this](const QString& text) {
        Rule([&] {
            const QString upper = text.toUpper();
            if (upper != text) {
                txtVehicleReg->setText(upper); // runs this rule again on the capitals
                return;
            }
            txtVehicleReg->setCursorPosition(10);
            Car().setRegNo(text);
            PlanEdited();
        });
    });

    // Prices: the list price is only ever written by code; the purchase cost is filtered like the rest.
    connect(txtVehicleListPrice, &QLineEdit::textChanged, this, [this](const QString& text) {
        // An empty list price stores 0 without marking the plan edited. Non-numeric text is
        // reported and nothing is stored, so the engine keeps its last total.
        Rule([&] {
            if (text.isEmpty()) {
                Engine().setListPriceTotal(0);
                return;
            }
            if (!rt::IsNumeric(text)) {
                modMain::ShowInputError(rt::errTypeMismatch, QString(), *txtVehicleListPrice);
                return;
            }
            Engine().setListPriceTotal(rt::ParseNumber(text));
            PlanEdited();
        });
    });
    OnLostFocus(txtVehicleListPrice,
                [this] { Rule([this] { modMain::FormatMoneyBox(*txtVehicleListPrice); }); });
    BindNumberBox(txtCostOfVehicle, WhenEmpty::StoreZero, [](double v) { Engine().setPurchaseCostTotal(v); });
    OnLostFocus(txtCostOfVehicle, [this] { Rule([this] { modMain::FormatMoneyBox(*txtCostOfVehicle); }); });

    // Registration date
    connect(dtpRegDate, &QDateEdit::dateChanged, this, [this] { Rule([this] { dtpRegDate_Change(); }); });
    OnClick(dtpRegDate, [this] { Rule([this] { dtpRegDate_Change(); }); });
    OnLostFocus(dtpRegDate, [this] { Rule([this] { RegDateWarnings(); }); });
    connect(txtAge, &QLineEdit::textChanged, this,
            [](const QString& text) { Rule([&] { Car().setAge(text); }); });
    OnClick(txtAge, [] {
        MsgBox(QStringLiteral("Please select the registration date to calculate the age"), Buttons::OKOnly);
    });

    // Mileage, in whole miles
    ui::TakeWholeNumbersOnly(txtBusinessMiles);
    ui::TakeWholeNumbersOnly(txtPrivateMiles);
    BindNumberBox(txtBusinessMiles, WhenEmpty::StoreZero,
                  [](double v) { Terms().setBusinessMiles(rt::CLng(v)); });
    // Enter in business miles updates the total and then moves to private miles. Enter in private
    // or total miles only updates the total.
    FocusOnEnter(txtBusinessMiles, txtPrivateMiles, [this] { TotalMilesEnter(); });
    OnLostFocus(txtBusinessMiles, [this] {
        Rule([this] {
            modMain::FormatWholeBox(*txtBusinessMiles);
            TotalMilesEnter();
        });
    });
    BindNumberBox(txtPrivateMiles, WhenEmpty::StoreZero,
                  [this](double v) { PrivateMilesStore(rt::CLng(v)); });
    const auto totalOnEnter = [this](int key) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            Rule([this] { TotalMilesEnter(); });
    };
    ui::OnKeyPress(txtPrivateMiles, totalOnEnter);
    ui::OnKeyPress(txtTotalMiles, totalOnEnter);
    OnLostFocus(txtPrivateMiles, [this] {
        Rule([this] {
            modMain::FormatWholeBox(*txtPrivateMiles);
            TotalMilesEnter();
        });
    });
    OnLostFocus(txtTotalMiles, [this] {
        Rule([this] {
            // Only numeric text is reformatted (12000 becomes "12,000"); the total box stores
            // nothing itself.
            if (rt::IsNumeric(txtTotalMiles->text()))
                txtTotalMiles->setText(
                    rt::Format(rt::ParseNumber(txtTotalMiles->text()), QStringLiteral("#,0")));
        });
    });

    // Running costs
    BindNumberBox(txtInsurance, WhenEmpty::StoreZero, [](double v) { Car().setCarInsurance(v); });
    FocusOnEnter(txtInsurance, txtMaintenance);
    FormatAmountOnLeave(txtInsurance);
    BindNumberBox(txtMaintenance, WhenEmpty::StoreZero, [](double v) { Car().setMaintenance(v); });
    FocusOnEnter(txtMaintenance, txtAARAC);
    FormatAmountOnLeave(txtMaintenance);
    BindNumberBox(txtAARAC, WhenEmpty::StoreZero, [](double v) { Car().setAARAC(v); });
    FormatAmountOnLeave(txtAARAC);
    connect(cmdGuide, &QPushButton::clicked, this, [this] { info::ShowInsuranceGuide(this); });
    connect(cmdExciseTable, &QPushButton::clicked, this, [this] { info::ShowExciseDuty(this); });

    // The price labels behave like links.
    for (int i = 0; i < 2; ++i) {
        // Moving the mouse over one price label underlines it and clears the underline from the
        // other. Moving over Frame2 passes -1, which matches no label, so both are cleared.
        ui::OnEvent(lblModel[static_cast<size_t>(i)], QEvent::MouseMove, [this, i] {
            QFont f = lblModel[static_cast<size_t>(i)]->font();
            f.setUnderline(true);
            lblModel[static_cast<size_t>(i)]->setFont(f);
            ResetLabelUnderline(i);
        });
    }
    ui::OnEvent(Frame2, QEvent::MouseMove, [this] { ResetLabelUnderline(-1); });
}

void frmVehicle::dtpRegDate_Change() {
    QDate date = dtpRegDate->date();
    // An earlier date is replaced both on screen and in date, so the rest of the rule works on the
    // floor date.
    if (date < kRegistrationFloor) {
        MsgBox(QStringLiteral("This program covers cars registered from 1990 onwards"), Buttons::OKOnly,
               Icon::Exclamation, QStringLiteral("Registration date"));
        dtpRegDate->setDate(kRegistrationFloor);
        date = kRegistrationFloor;
    }

    clsVehicle& car = Car();
    // Run again on the same date (a report run does so), the rule changes no stored value.
    const bool newDate = car.RegDate() != date;
    if (date < kAgeBandDate) {
        const auto days = static_cast<int32_t>(date.daysTo(kAgeBandDate));
        car.setAgeDays(days);
        // The band comes from FourYearsOldAtEndOfTaxYear, called with kAgeBandDate's year less one
        // (2001).
        txtAge->setText(clsVehicle::FourYearsOldAtEndOfTaxYear(date, kAgeBandDate.year() - 1)
                            ? QStringLiteral("Over 4 Years")
                            : QStringLiteral("Under 4 Years"));
    } else {
        txtAge->setText(QStringLiteral("Not Relevant"));
        car.setAgeDays(0);
    }

    // Captured before setRegDate so that PlanRules::PurchaseDate can compare the old registration
    // date with the new one.
    const QDate registeredBefore = car.RegDate();
    car.setRegDate(date);
    // The car benefit reads no CO2 figure of a car registered before them: the car says which it is.
    if (car.RegisteredBeforeCo2Figures()) {
        car.setCO2Emission(0);
        if (!ChkCo2->isChecked())
            ChkCo2->setChecked(true);
        ChkCo2->setEnabled(false);
    } else {
        ChkCo2->setEnabled(true);
    }

    ShowLawRates();
    auto* prices = ui::AccessoriesDialog();
    // The purchase date the plan is reopened with, at once: the figures must not change on reopening.
    const QDate purchased = PlanRules::PurchaseDate(car.DatePurchased(), date, registeredBefore);
    // Nothing here runs unless the purchase date moves. purchaseFollowedBeforeStart_ becomes true
    // when the new date falls before the car's start and either the flag was already true or the
    // old date was on or after the start. The flag is not touched for an existing car, or while
    // Filling() is true.
    if (purchased != car.DatePurchased()) {
        const QDate start = car.CarAvailableFrom();
        if (!car.ExistingCar() && !Filling())
            purchaseFollowedBeforeStart_ =
                purchased < start && (purchaseFollowedBeforeStart_ || car.DatePurchased() >= start);
        car.setDatePurchased(purchased);
        // For a new car, the net book value date follows the purchase date; an existing car keeps
        // its own.
        if (!car.ExistingCar())
            car.setNetBookValueDate(purchased);
        if (prices)
            prices->Unload(); // filled afresh from the plan at its next use
    }
    if (prices)
        prices->UpdateAllSubs();
    // Only a real change of date marks the plan edited, but road tax and the advisory check run
    // every time.
    if (newDate)
        PlanEdited();
    CalculateRoadTax();
    AdvisoryCheck();
}

// Runs when the date editor loses focus. The checks are independent, so more than one warning can
// show. std::exchange reads and clears the crossing flag, so its message shows at most once per
// crossing, and only while the purchase is still before the start.
void frmVehicle::RegDateWarnings() {
    const QDate date = dtpRegDate->date();
    const auto warn = [this](const QString& text) { RedRegistrationWarning(text); };
    const clsVehicle& car = Car();
    if (car.CarAvailableFrom() < date)
        warn(RegistrationWarningText(
            QStringLiteral("The car registration date falls within the selected period of review.")));
    if (Car().ExistingCar() && date > Car().NetBookValueDate())
        warn(QStringLiteral("The registration date cannot overlap the pre-existing purchase date"));
    if (std::exchange(purchaseFollowedBeforeStart_, false) && !car.ExistingCar() &&
        car.DatePurchased() < car.CarAvailableFrom())
        MsgBox(PlanRules::BoughtBeforeThePeriodMessage(car.DatePurchased(), car.CarAvailableFrom(),
                                                       car.RegDate(),
                                                       car.NewWhenBought(car.CarAvailableFrom())),
               Buttons::OKOnly, Icon::Information, QStringLiteral("Date purchased"));
}

void frmVehicle::Co2Change() {
    // The disabled box holds kNoCo2, so it is not filtered and falls into the non-numeric branch,
    // which stores 0.
    if (txtCo2->isEnabled())
        Filter(txtCo2);
    const QString text = txtCo2->text();
    clsVehicle& car = Car();
    if (rt::IsNumeric(text)) {
        int32_t n = 0;
        try {
            n = rt::CLng(rt::ParseNumber(text));
        } catch (const rt::RuntimeError& e) {
            if (e.Number() != rt::errOverflow)
                throw;
            RefuseTooLarge(txtCo2); // its own change stores 0
            return;
        }
        car.setCO2EmissionActual(n);
        // Both the figure as typed and its band from PlanRules::Co2Band are stored. NoteStored is
        // called only when a number was taken.
        car.setCO2Emission(PlanRules::Co2Band(n));
        NoteStored(txtCo2);
    } else {
        car.setCO2Emission(0);
        car.setCO2EmissionActual(0);
    }
    // Road tax and PlanEdited run on every change, whether the text is numeric or not.
    CalculateRoadTax();
    PlanEdited();
}

void frmVehicle::CubicCapacityChange() {
    clsVehicle& car = Car();
    // A disabled box holds kNoCC, so its text is never parsed.
    if (!txtCubicCapacity->isEnabled()) {
        car.setCubicCapacity(0);
        return;
    }
    Filter(txtCubicCapacity);
    const QString text = txtCubicCapacity->text();
    if (text.isEmpty()) {
        car.setCubicCapacity(0);
        return;
    }
    double v = rt::ParseNumber(text);
    // A value over 9999 is cut to four characters, so "12345" becomes "1234", and the nested run
    // stores 1234. This run then rereads the cut text and continues with the same value.
    if (v > 9999) {
        txtCubicCapacity->setText(text.left(4)); // runs this rule on the shorter text first
        const QString cut = txtCubicCapacity->text();
        v = rt::IsNumeric(cut) ? rt::ParseNumber(cut) : 0;
        if (v > 9999) { // a form such as "9e99" stays too large however it is cut
            RefuseTooLarge(txtCubicCapacity);
            return;
        }
    }
    // Zero or a negative value stores 0 without PlanEdited or road tax, as the empty case does.
    if (v <= 0) {
        car.setCubicCapacity(0);
        return;
    }
    car.setCubicCapacity(rt::CInt(v));
    NoteStored(txtCubicCapacity);
    PlanEdited();
    CalculateRoadTax();
    AdvisoryCheck();
}

// The order of steps matters. The box is disabled before its text is set, because the fixed text
// raises the box's change rule, which must see the box disabled so that it stores 0 instead of
// parsing. On restore, the box is enabled first so that the rule filters and stores the saved
// text. The user's text is kept in the box's Tag property, so "1998" comes back when the tick is
// cleared.
void frmVehicle::NotAvailable(bool set, QLineEdit* box, const QString& fixedText, int longLimit,
                              int shortLimit, const std::function<void(bool)>& flag) {
    if (set) {
        box->setEnabled(false);
        ui::LimitTyping(box, longLimit);
        box->setProperty("Tag", box->text());
        box->setText(fixedText);
        flag(true);
    } else {
        box->setEnabled(true);
        box->setText(box->property("Tag").toString());
        ui::LimitTyping(box, shortLimit);
        flag(false);
    }
}

// The label's text changes only when the terms take contract-hire personal use, while its Tag
// always holds the plain count. 0 gets its own wording, and 12000 shows as "(12,000 miles per
// annum)".
void frmVehicle::PrivateMilesStore(int32_t miles) {
    clsCusAssumptions& terms = Terms();
    terms.setPrivateMiles(miles);
    if (terms.CHPersonalUse())
        lblCHPrivateUsage->setText(miles == 0
                                       ? QStringLiteral("(No private miles)")
                                       : QStringLiteral("(") + rt::Format(miles, QStringLiteral("#,#")) +
                                             QStringLiteral(" miles per annum)"));
    lblCHPrivateUsage->setProperty("Tag", QString::number(miles));
}

void frmVehicle::CalculateRoadTax() {
    // The box shows the first year's duty, as its label says; its tip each year's, as the figures take them.
    const std::vector<calc::YearAmount> duties = calc::RoadTaxOfThePeriod(Car());
    txtRoadTax->setText(
        rt::Format(duties.empty() ? Car().RoadTax() : duties.front().amount, QStringLiteral("#0.00")));
    QStringList runs;
    // Consecutive years with equal amounts are merged into one run: amounts 150, 150 and 180 give
    // "Y1 to Y2 £150.00; Y3 £180.00", with the years written by YearLabel. With no duties, the box
    // shows the car's stored road tax and the tip shows a fixed sentence.
    for (std::size_t i = 0; i < duties.size();) {
        std::size_t last = i;
        while (last + 1 < duties.size() && duties[last + 1].amount == duties[i].amount)
            ++last;
        runs << core::rates::YearLabel(duties[i].year) +
                    (last > i ? QStringLiteral(" to ") + core::rates::YearLabel(duties[last].year)
                              : QString()) +
                    QStringLiteral(" £") + rt::Format(duties[i].amount, QStringLiteral("#,0.00"));
        i = last + 1;
    }
    txtRoadTax->setToolTip(runs.isEmpty() ? QStringLiteral("The duty of the first tax year of the period")
                                          : QStringLiteral("Each tax year's duty, as the figures use it: ") +
                                                runs.join(QStringLiteral("; ")));
}

// keep names the label to leave alone. Null entries are skipped, and only underlined fonts are
// rewritten, so a label that is already plain is not given a new font.
void frmVehicle::ResetLabelUnderline(int keep) {
    for (int i = 0; i < static_cast<int>(lblModel.size()); ++i) {
        if (i == keep || !lblModel[static_cast<size_t>(i)])
            continue;
        QFont f = lblModel[static_cast<size_t>(i)]->font();
        if (f.underline()) {
            f.setUnderline(false);
            lblModel[static_cast<size_t>(i)]->setFont(f);
        }
    }
}

// Adds the stored private and business miles, not the boxes' text, and does so in double so two
// large 32-bit counts cannot overflow. 8000 and 12000 show as "20,000".
void frmVehicle::TotalMilesEnter() {
    const clsCusAssumptions& terms = Terms();
    txtTotalMiles->setText(
        rt::Format(static_cast<double>(terms.PrivateMiles()) + terms.BusinessMiles(), QStringLiteral("#,0")));
}

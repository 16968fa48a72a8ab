/*
 * Builds the Quick Quote dialog from a quote reference box, three picker frames (customer,
 * assumptions, vehicle), a notes box and a Calculate button. Each frame's selection label starts
 * italic with the no-selection text. The assumption and vehicle Select buttons go through
 * PickRecord, which reads a list from the plan database and lets the user pick one row in a record
 * selector. The customer label's caption is set only through SetCustomerSelected, which then runs
 * the label's change rule to restyle the label and retitle its Select button.
 */
#include "ui/main/frmQuote.h"

#include "model/clsTVN.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/ui/MessageBox.h"
#include "ui/main/NewPlanConfirmationPort.h"
#include "ui/main/PlanEntryWindowPort.h"
#include "ui/outside/RecordSelectorDialog.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The placeholder caption every selection label starts with; the customer change rule compares
// against it to tell "nothing picked" from a real name.
const QString kNoSelection = QStringLiteral("No selection made");

// QLabel::font returns a copy, so the flag is set on the copy and the whole font is put back.
void SetItalic(QLabel& label, bool italic) {
    QFont font = label.font();
    font.setItalic(italic);
    label.setFont(font);
}

// One picker frame: "Name:", the bordered selection label, "Select" and "New".
QGroupBox* PickerFrame(QWidget* parent, const QString& caption, QLabel*& selected, QPushButton*& select,
                       QPushButton*& create, const char* labelName, const char* selectName,
                       const char* newName) {
    // The label and buttons come back through the reference parameters, so the caller's members
    // are set as a side effect; the object names let them be found by name.
    auto* frame = new QGroupBox(caption, parent);
    auto* grid = new QGridLayout(frame);
    selected = new QLabel(frame);
    selected->setObjectName(QString::fromLatin1(labelName));
    selected->setFrameShape(QFrame::Panel);
    selected->setFrameShadow(QFrame::Sunken);
    selected->setMinimumWidth(180);
    select = new QPushButton(QStringLiteral("Select"), frame);
    select->setObjectName(QString::fromLatin1(selectName));
    create = new QPushButton(QStringLiteral("New"), frame);
    create->setObjectName(QString::fromLatin1(newName));
    grid->addWidget(new QLabel(QStringLiteral("Name:"), frame), 0, 0);
    grid->addWidget(selected, 0, 1);
    grid->addWidget(select, 0, 2);
    grid->addWidget(create, 0, 3);
    // Only the selection column takes spare width, so the buttons keep their natural size.
    grid->setColumnStretch(1, 1);
    return frame;
}

} // namespace

frmQuote::frmQuote(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmQuote"));
    setWindowTitle(QStringLiteral("Quick Quote"));
    // Fixed-size dialog with a title bar and close box only.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* layout = new QVBoxLayout(this);
    auto* quoteRow = new QHBoxLayout;
    auto* quoteLabel = new QLabel(QStringLiteral("Quote Reference:"), this);
    QFont bold = quoteLabel->font();
    bold.setBold(true);
    quoteLabel->setFont(bold);
    txtQuote = new QLineEdit(this);
    txtQuote->setObjectName(QStringLiteral("txtQuote"));
    quoteRow->addWidget(quoteLabel);
    quoteRow->addWidget(txtQuote);
    layout->addLayout(quoteRow);

    auto* customer =
        PickerFrame(this, QStringLiteral("Customer"), lblCustomerSelected, cmdCustomerSelect, cmdNewCustomer,
                    "lblCustomerSelected", "cmdCustomerSelect", "cmdNewCustomer");
    // Only the frame's caption is bold.
    customer->setStyleSheet(
        QStringLiteral("QGroupBox { font-weight: bold; } QGroupBox * { font-weight: normal; }"));
    layout->addWidget(customer);
    layout->addWidget(PickerFrame(this, QStringLiteral("Assumptions"), lblAssumptionSelected,
                                  cmdAssumptionsSelect, cmdNewAssumption, "lblAssumptionSelected",
                                  "cmdAssumptionsSelect", "cmdNewAssumption"));
    layout->addWidget(PickerFrame(this, QStringLiteral("Vehicle"), lblVehicleSelected, cmdVehicleSelect,
                                  cmdNewVehicle, "lblVehicleSelected", "cmdVehicleSelect", "cmdNewVehicle"));
    layout->addWidget(new QLabel(QStringLiteral("Notes:"), this));
    txtNotes = new QPlainTextEdit(this);
    txtNotes->setObjectName(QStringLiteral("txtNotes"));
    txtNotes->setFixedHeight(70);
    layout->addWidget(txtNotes);
    auto* foot = new QHBoxLayout;
    cmdCalculations = new QPushButton(QStringLiteral("Calculate"), this);
    cmdCalculations->setObjectName(QStringLiteral("cmdCalculations"));
    foot->addStretch();
    foot->addWidget(cmdCalculations);
    layout->addLayout(foot);
    // With a fixed size constraint the dialog takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The customer "New" button starts the new-plan confirmation in its add mode.
    connect(cmdNewCustomer, &QPushButton::clicked, this, [] { ui::NewPlanConfirmation().Start(ui::pdmAdd); });
    connect(cmdAssumptionsSelect, &QPushButton::clicked, this, &frmQuote::cmdAssumptionsSelect_Click);
    connect(cmdVehicleSelect, &QPushButton::clicked, this, &frmQuote::cmdVehicleSelect_Click);
    // The plan entry window may be absent, in which case the vehicle "New" button does nothing.
    connect(cmdNewVehicle, &QPushButton::clicked, this, [] {
        if (auto* window = ui::PlanEntryWindow())
            window->Show();
    });

    // All three labels begin in the same italic placeholder state that the customer change rule
    // restores on an empty caption.
    for (QLabel* label : {lblCustomerSelected, lblAssumptionSelected, lblVehicleSelected}) {
        label->setText(kNoSelection);
        SetItalic(*label, true);
    }
}

// QLabel has no change signal, so the change rule is called by hand after each setText.
void frmQuote::SetCustomerSelected(const QString& caption) {
    lblCustomerSelected->setText(caption);
    lblCustomerSelected_Change();
}

void frmQuote::lblCustomerSelected_Change() {
    const QString caption = lblCustomerSelected->text();
    // Three cases: an empty caption reverts to the italic placeholder with "Select"; a real name
    // turns upright with "Change"; the placeholder text itself changes nothing, so the button
    // keeps its current title.
    if (caption.isEmpty()) {
        SetItalic(*lblCustomerSelected, true);
        cmdCustomerSelect->setText(QStringLiteral("Select"));
        lblCustomerSelected->setText(kNoSelection);
    } else if (caption != kNoSelection) {
        SetItalic(*lblCustomerSelected, false);
        cmdCustomerSelect->setText(QStringLiteral("Change"));
    }
}

// Takes a function that builds the list from the plan's database, so one method serves both the
// assumption and the vehicle lists; settingsName is passed to the selector along with the list.
std::optional<QVariant> frmQuote::PickRecord(RecordChoices::Choices (*list)(rt::db::Database&),
                                             const QString& settingsName) {
    try {
        // Without a plan object or its database there is no list to read, so this raises
        // errObjectNotSet.
        if (!gPlanner || !gPlanner->PlanDatabase)
            rt::Raise(rt::errObjectNotSet);
        const RecordChoices::Choices choices = list(*gPlanner->PlanDatabase);
        RecordSelectorDialog selector;
        selector.SetOptions(true, 2, 0);
        const std::vector<QVariant> columns;
        // The selector returns the key field's value of the chosen row; no extra columns are
        // requested.
        const QVariant key =
            selector.SelectRecord(QStringLiteral("Select customer details"), *choices.records,
                                  choices.keyField, 0, settingsName, columns);
        // The record set is closed once the choice is made, before the key is handed back.
        choices.records->Close();
        return key;
    } catch (const rt::RuntimeError& e) {
        rt::ui::MsgBox(QStringLiteral("The list to choose from could not be read from the plan database.\n") +
                           QStringLiteral("Error ") + QString::number(e.Number()) + QStringLiteral(" - ") +
                           e.Description(),
                       rt::ui::Buttons::OKOnly, rt::ui::Icon::Exclamation, QStringLiteral("Quick Quote"));
        // An empty optional means no list was shown, which is distinct from a list shown and
        // nothing picked.
        return std::nullopt;
    }
}

void frmQuote::cmdAssumptionsSelect_Click() {
    // The picked key is shown in a message box; a null key shows as an empty text.
    const auto key = PickRecord(RecordChoices::QuoteAssumptions, QStringLiteral("TVN CustAssumpSel"));
    if (key)
        rt::ui::MsgBox(key->isNull() ? QString() : key->toString());
}

void frmQuote::cmdVehicleSelect_Click() {
    PickRecord(RecordChoices::QuoteCars, QStringLiteral("TVN vehicle"));
}

#include "ui/main/frmCustomerDetails.h"

#include "core/Globals.h"
#include "model/RecordChoices.h"
#include "model/clsCusAssumptions.h"
#include "model/clsCustomer.h"
#include "model/clsQuote.h"
#include "model/clsTVN.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/num/Format.h"
#include "runtime/num/Parse.h"
#include "runtime/ui/MessageBox.h"
#include "runtime/ui/TitleWidth.h"
#include "ui/common/TextBoxHelpers.h"
#include "ui/common/Twips.h"
#include "ui/main/NewPlanConfirmationPort.h"
#include "ui/main/PlanDialogShared.h"
#include "ui/main/PlanEntryWindowPort.h"
#include "ui/outside/RecordSelectorDialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

using ui::Px;

// A Yes/No option pair on a row of its own, so the two are exclusive of each other alone.
QWidget* OptionPair(QWidget* parent, QRadioButton* (&pair)[2], const QString& name, const QString& first,
                    const QString& second) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 2; ++i) {
        pair[i] = new QRadioButton(i == 0 ? first : second, row);
        pair[i]->setObjectName(name + QStringLiteral("(") + QString::number(i) + QStringLiteral(")"));
        layout->addWidget(pair[i]);
    }
    return row;
}

QComboBox* Combo(QWidget* parent, const char* name, const QStringList& items) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->addItems(items);
    box->setCurrentIndex(-1);
    return box;
}

} // namespace

frmCustomerDetails::frmCustomerDetails(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmCustomerDetails"));
    setWindowTitle(QStringLiteral("New Company Car Plan"));
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Wide enough for the whole title, the question and its buttons kept in the middle.
    setFixedSize(std::max(Px(2925), rt::ui::TitleWidth(windowTitle())), Px(1185));
    const int inset = (width() - Px(2925)) / 2;

    Label12 = new QLabel(QStringLiteral("Add New Plan ?"), this);
    Label12->setObjectName(QStringLiteral("Label12"));
    Label12->setGeometry(inset + Px(240), Px(180), Px(2445), Px(255));
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(inset + Px(240), Px(660), Px(1155), Px(345));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(inset + Px(1530), Px(660), Px(1155), Px(345));

    // The two frames below the client area, never shown.
    fraEmployer = new QGroupBox(QStringLiteral("Employer's Details"), this);
    auto* employer = new QFormLayout(fraEmployer);
    cmbEmployersName = Combo(fraEmployer, "cmbEmployersName", {});
    employer->addRow(QStringLiteral("Employer's Name:"), cmbEmployersName);
    txtEmployersRef = new QLineEdit(fraEmployer);
    txtEmployersRef->setObjectName(QStringLiteral("txtEmployersRef"));
    employer->addRow(QStringLiteral("Ref"), txtEmployersRef);
    employer->addRow(QStringLiteral("Registered for VAT ?"),
                     OptionPair(fraEmployer, optVATRegistered, QStringLiteral("optVATRegistered"),
                                QStringLiteral("No"), QStringLiteral("Yes")));
    cmbCorpTax = Combo(fraEmployer, "cmbCorpTax", {"10", "20", "22", "22.5", "30", "32.5", "40"});
    employer->addRow(QStringLiteral("Employer's Tax Rate %"), cmbCorpTax);
    txtDepreciation = new QLineEdit(fraEmployer);
    txtDepreciation->setObjectName(QStringLiteral("txtDepreciation"));
    employer->addRow(QStringLiteral("Depreciation Rate %"), txtDepreciation);
    employer->addRow(QString(),
                     OptionPair(fraEmployer, optDepreciationType, QStringLiteral("optDepreciationType"),
                                QStringLiteral("Straight Line"), QStringLiteral("or Reducing balance")));
    optDepreciationType[0]->setChecked(true);
    fraEmployer->setGeometry(0, height() + 10, 320, 200);
    fraEmployer->setVisible(false);

    fraEmployee = new QGroupBox(QStringLiteral("Employee's Details"), this);
    auto* employee = new QFormLayout(fraEmployee);
    txtEmployeesName = new QLineEdit(fraEmployee);
    txtEmployeesName->setObjectName(QStringLiteral("txtEmployeesName"));
    employee->addRow(QStringLiteral("Employee's Name"), txtEmployeesName);
    cmbTax = Combo(fraEmployee, "cmbTax", {"10", "22", "40"});
    employee->addRow(QStringLiteral("Marginal Income Tax Rate %"), cmbTax);
    employee->addRow(QStringLiteral("Employee with disability obliged to drive an automatic"),
                     OptionPair(fraEmployee, optDisability, QStringLiteral("optDisability"),
                                QStringLiteral("No"), QStringLiteral("Yes")));
    optDisability[0]->setChecked(true);
    fraEmployee->setGeometry(0, height() + 220, 320, 120);
    fraEmployee->setVisible(false);

    connect(cmdOK, &QPushButton::clicked, this, &frmCustomerDetails::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(txtDepreciation, &QLineEdit::textChanged, this, &frmCustomerDetails::txtDepreciation_Change);

    LoadEmployerNames();
}

void frmCustomerDetails::LoadEmployerNames() {
    ui::AddEmployerNames(*cmbEmployersName, QStringLiteral("Employer(1)"));
    txtEmployeesName->setText(QStringLiteral("Employee(1)"));
}

void frmCustomerDetails::Start(int Entry) {
    mode_ = Entry;
    if (Entry == ui::pdmAdd) {
        cmdOK->setText(QStringLiteral("&Add"));
    } else if (Entry == ui::pdmEdit) {
        cmdOK->setText(QStringLiteral("&OK"));
        FillDetails();
    }
}

void frmCustomerDetails::FillDetails() {
    if (!gPlanner)
        rt::Raise(rt::errObjectNotSet);
    clsCustomer& c = gPlanner->Customer();
    modMain::YesNoOptionPair(2, *optVATRegistered[1], *optVATRegistered[0], c.VatRegistered());
    modMain::YesNoOptionPair(2, *optDisability[1], *optDisability[0], c.Disability());
    cmbTax->setEditText(rt::Str(c.Quote().Assumptions().IncomeTax()));
    txtEmployersRef->setText(c.CustomerRef());
    cmbEmployersName->setEditText(c.CustomerName());
    txtEmployeesName->setText(c.EmployeeName());
    txtDepreciation->setText(rt::Str(c.EmDepreciation()));
    modMain::YesNoOptionPair(2, *optDepreciationType[1], *optDepreciationType[0], c.EmReducingBalance());
}

void frmCustomerDetails::WriteDetailsToObject() {
    if (!gPlanner)
        rt::Raise(rt::errObjectNotSet);
    gPlanner->SaveCustomerData();
}

void frmCustomerDetails::CanEnableOK() {
    cmdOK->setEnabled(!cmbTax->currentText().isEmpty());
}

void frmCustomerDetails::cmdOK_Click() {
    try {
        // The plan in hand goes only now that the new one is confirmed; kept at its save question, it
        // stays and nothing is added.
        if (mode_ == ui::pdmAdd && !ui::MakeWayForNewPlan()) {
            reject();
            return;
        }
        WriteDetailsToObject();
        accept();
        auto* window = ui::PlanEntryWindow();
        gNewPlanLoading = true;
        struct Reset {
            ~Reset() { gNewPlanLoading = false; }
        } reset;
        if (window)
            window->GetMainData();
        gNewPlanLoading = false;
        if (window) {
            window->ShowTab(ui::pwtUser);
            window->Show();
        }
    } catch (const rt::RuntimeError& e) {
        ui::ShowPlanDialogError(e);
    }
}

void frmCustomerDetails::txtDepreciation_Change() {
    const QString text = txtDepreciation->text();
    if (text.isEmpty())
        return;
    try {
        if (rt::ParseNumber(text) > 100)
            txtDepreciation->setText(QStringLiteral("100"));
        txtDepreciation->setCursorPosition(qMin(6, txtDepreciation->text().size()));
    } catch (const rt::RuntimeError& e) {
        modMain::ShowInputError(e.Number(), e.Description(), *txtDepreciation);
    }
}

void frmCustomerDetails::PickAssumptionSet() {
    if (!gPlanner || !gPlanner->PlanDatabase)
        rt::Raise(rt::errObjectNotSet);
    const RecordChoices::Choices choices = RecordChoices::AssumptionRows(*gPlanner->PlanDatabase);
    RecordSelectorDialog selector;
    const std::vector<QVariant> columns;
    selector.SelectRecord(QStringLiteral("Load Assumption"), *choices.records, choices.keyField, 0,
                          QStringLiteral("Torvane Assumptions"), columns);
    choices.records->Close();
}

void frmCustomerDetails::ShowPlanID() {
    if (!gPlanner)
        rt::Raise(rt::errObjectNotSet);
    rt::ui::MsgBox(QString::number(gPlanner->Customer().ID()));
}

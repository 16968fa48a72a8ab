/*
 * Runs the Save/Replicate name dialog over the open plan's customer header. Every showing reloads
 * the employer name, reference and employee name from the plan object. Save checks the three
 * entries, writes them into the header, and saves the whole plan; when the save fails, the old
 * names and the saved flag are put back unless the plan object was replaced meanwhile. ShowModal
 * runs the dialog modally and reports through saved_ whether this showing stored the plan.
 */
#include "ui/main/frmSavePlanName.h"

#include "core/Globals.h"
#include "model/clsCustomer.h"
#include "model/clsTVN.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/ui/MessageBox.h"
#include "ui/common/BoxInput.h"
#include "ui/common/ModalRunner.h"
#include "ui/common/Twips.h"
#include "ui/main/PlanDialogShared.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using ui::Px;

// The most characters each of the three name boxes accepts as typed.
constexpr int kNameLimit = 50;

// The customer header of the current plan object; with no plan object this raises errObjectNotSet
// instead.
clsCustomer& PlanHeader() {
    if (!gPlanner)
        rt::Raise(rt::errObjectNotSet);
    return gPlanner->Customer();
}

} // namespace

frmSavePlanName::frmSavePlanName(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmSavePlanName"));
    setWindowTitle(QStringLiteral("Save"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    // Fixed size, with the dimensions passed through Px.
    setFixedSize(Px(4560), Px(2460));

    Label2 = new QLabel(QStringLiteral("Change the plan details if necessary and click save."), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    cmbEmployersName = new QComboBox(this);
    cmbEmployersName->setObjectName(QStringLiteral("cmbEmployersName"));
    // NoInsert keeps a typed employer name out of the combo's list; the list stays the stored
    // names.
    cmbEmployersName->setEditable(true);
    cmbEmployersName->setInsertPolicy(QComboBox::NoInsert);
    // Without the inline completer, which would complete the selected name to the first stored one.
    cmbEmployersName->setCompleter(nullptr);
    txtEmployersRef = new QLineEdit(this);
    txtEmployersRef->setObjectName(QStringLiteral("txtEmployersRef"));
    txtEmployeesName = new QLineEdit(this);
    txtEmployeesName->setObjectName(QStringLiteral("txtEmployeesName"));
    for (QLineEdit* box : {cmbEmployersName->lineEdit(), txtEmployersRef, txtEmployeesName})
        ui::LimitTyping(box, kNameLimit);
    cmdSave = new QPushButton(QStringLiteral("Save"), this);
    cmdSave->setObjectName(QStringLiteral("cmdSave"));
    // Enter in any box triggers Save.
    cmdSave->setDefault(true);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Employer's Name:"), cmbEmployersName);
    form->addRow(QStringLiteral("Ref"), txtEmployersRef);
    form->addRow(QStringLiteral("Employee's Name"), txtEmployeesName);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdSave);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label2);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(cmdSave, &QPushButton::clicked, this, &frmSavePlanName::cmdSave_Click);
}

void frmSavePlanName::SetCaption(const QString& caption) {
    setWindowTitle(caption);
}

bool frmSavePlanName::ShowModal() {
    // saved_ was reset by showEvent and is set only by a successful Save, so a close-box exit
    // returns false.
    ui::RunModal(*this);
    return saved_;
}

// Each showing starts from the plan header as it now stands, in the first box.
void frmSavePlanName::showEvent(QShowEvent* event) {
    // Reset before loading, so a Saved from an earlier showing is not carried over.
    saved_ = false;
    try {
        LoadPlanNames();
    } catch (const rt::RuntimeError& e) {
        // A header that cannot be read is reported, but the dialog still opens with whatever the
        // boxes hold.
        ui::ShowPlanDialogError(e);
    }
    cmbEmployersName->setFocus();
    QDialog::showEvent(event);
}

void frmSavePlanName::LoadPlanNames() {
    const clsCustomer& c = PlanHeader();
    txtEmployersRef->setText(c.CustomerRef());
    txtEmployeesName->setText(c.EmployeeName());
    // The shared helper fills the employer combo, given the plan's current employer name.
    ui::AddEmployerNames(*cmbEmployersName, c.CustomerName());
}

void frmSavePlanName::cmdSave_Click() {
    try {
        const QString employer = cmbEmployersName->currentText();
        const QString ref = txtEmployersRef->text();
        const QString employee = txtEmployeesName->text();
        QString missing;
        // Checked in the order employee, reference, employer, and only the first gap is reported;
        // with all three empty the message names the employee name.
        if (employee.isEmpty())
            missing = QStringLiteral("Employee Name has not been completed");
        else if (ref.isEmpty())
            missing = QStringLiteral("The reference box has not been completed");
        else if (employer.isEmpty())
            missing = QStringLiteral("Employer Name has not been completed");
        if (!missing.isEmpty()) {
            rt::ui::MsgBox(missing, rt::ui::Buttons::OKOnly, rt::ui::Icon::Exclamation,
                           QStringLiteral("Save"));
            return;
        }
        // The names reach the plan only with a save that succeeds: a refused or failed save, then Esc,
        // leaves the plan as it was.
        clsCustomer& c = PlanHeader();
        // The plan object's address is kept so that a replaced plan object can be detected after a
        // failed save.
        const clsTVN* plan = gPlanner.get();
        const bool wasSaved = gPlanSaved;
        const QString oldEmployer = c.CustomerName(), oldRef = c.CustomerRef(),
                      oldEmployee = c.EmployeeName();
        c.setCustomerName(employer);
        c.setCustomerRef(ref);
        c.setEmployeeName(employee);
        // A failed save has been reported; the dialog stays for another try or its close box.
        if (!gPlanner->SaveEntirePlan()) {
            // The failure's Abort may have discarded the plan object.
            if (gPlanner.get() == plan) {
                c.setCustomerName(oldEmployer);
                c.setCustomerRef(oldRef);
                c.setEmployeeName(oldEmployee);
                // The saved flag is restored as well, so a failed save leaves the plan's saved
                // state as it was before the click.
                gPlanSaved = wasSaved;
            }
            return;
        }
        // Only here is the plan marked saved and the showing marked successful; accept then hides
        // the dialog and ends the modal run.
        gPlanSaved = true;
        saved_ = true;
        accept();
    } catch (const rt::RuntimeError& e) {
        ui::ShowPlanDialogError(e);
    }
}

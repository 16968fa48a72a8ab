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

constexpr int kNameLimit = 50;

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
    setFixedSize(Px(4560), Px(2460));

    Label2 = new QLabel(QStringLiteral("Change the plan details if necessary and click save."), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    cmbEmployersName = new QComboBox(this);
    cmbEmployersName->setObjectName(QStringLiteral("cmbEmployersName"));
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
    ui::RunModal(*this);
    return saved_;
}

// Each showing starts from the plan header as it now stands.
void frmSavePlanName::showEvent(QShowEvent* event) {
    saved_ = false;
    try {
        LoadPlanNames();
    } catch (const rt::RuntimeError& e) {
        ui::ShowPlanDialogError(e);
    }
    QDialog::showEvent(event);
}

void frmSavePlanName::LoadPlanNames() {
    const clsCustomer& c = PlanHeader();
    txtEmployersRef->setText(c.CustomerRef());
    txtEmployeesName->setText(c.EmployeeName());
    ui::AddEmployerNames(*cmbEmployersName, c.CustomerName());
}

void frmSavePlanName::cmdSave_Click() {
    enum class Status { Complete, EmployerMissing, ReferenceMissing, EmployeeMissing };
    try {
        clsCustomer& c = PlanHeader();
        Status status = Status::Complete;
        const QString employer = cmbEmployersName->currentText();
        if (employer.isEmpty())
            status = Status::EmployerMissing;
        else
            c.setCustomerName(employer);
        if (txtEmployersRef->text().isEmpty())
            status = Status::ReferenceMissing;
        else
            c.setCustomerRef(txtEmployersRef->text());
        if (txtEmployeesName->text().isEmpty())
            status = Status::EmployeeMissing;
        else
            c.setEmployeeName(txtEmployeesName->text());

        QString missing;
        switch (status) {
        case Status::Complete:
            // A save that failed has been reported and leaves the plan unsaved; the dialog stays for
            // another try or its close box.
            if (!gPlanner->SaveEntirePlan())
                return;
            gPlanSaved = true;
            saved_ = true;
            accept();
            return;
        case Status::EmployeeMissing:
            missing = QStringLiteral("Employee Name has not been completed");
            break;
        case Status::ReferenceMissing:
            missing = QStringLiteral("The reference box has not been completed");
            break;
        case Status::EmployerMissing:
            missing = QStringLiteral("Employer Name has not been completed");
            break;
        }
        rt::ui::MsgBox(missing, rt::ui::Buttons::OKOnly, rt::ui::Icon::Exclamation, QStringLiteral("Save"));
    } catch (const rt::RuntimeError& e) {
        ui::ShowPlanDialogError(e);
    }
}

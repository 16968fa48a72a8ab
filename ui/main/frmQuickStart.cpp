#include "ui/main/frmQuickStart.h"

#include "model/clsFirm.h"
#include "model/clsTVN.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/ui/MessageBox.h"
#include "ui/main/MainWindowAccess.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

namespace {

QPointer<frmQuickStart>& Instance() {
    static QPointer<frmQuickStart> instance;
    return instance;
}

constexpr int kScrollStepTwips = 2000;

const char kGuide[] = R"guide(
<h3>Welcome to Torvane</h3>
<p>Torvane compares what a company car costs an employee and the employer with the cash alternative,
tax year by tax year, and writes the comparison as a report workbook. This guide takes you along the
road of one plan.</p>
<p><b>1. Open or start a plan.</b> At start the open dialog lists the plans saved in the database. Pick
one and click Open, or choose "New Plan" to start one; a new plan asks for the employer and employee
first. File, Open and File, New bring the dialog back at any time.</p>
<p><b>2. Fill the tabs of the plan window.</b></p>
<p><b>User</b> holds your own firm's details as they appear on the front of the report.</p>
<p><b>Employer &amp; Employee</b> holds the names and reference of the plan, the employer's VAT and
corporation-tax position and the employee's tax rate. "Set as default" keeps these details for every
new plan.</p>
<p><b>Main</b> holds the car: pick it from the car list, enter its prices, registration date, CO2 figure
and fuel, and the period of review. Road tax and the residual value are worked out for you.</p>
<p><b>Contributions and Fuel</b> holds the employee's contributions, the cash alternative offered,
business and private mileage and who pays for fuel. The statutory mileage rates are applied
automatically.</p>
<p><b>Finance</b> holds how the car is paid for: outright purchase with finance rates, contract hire or
personal contract purchase, with their monthly charges and mileage terms.</p>
<p><b>3. Save the plan.</b> File, Save asks for the plan's name and reference. Replicate saves a copy
under a new reference.</p>
<p><b>4. View the report.</b> The Report menu offers the Information Request Form, a blank form for
collecting a client's details, and "View Report (&amp; Workings)", which calculates the plan and opens
the costs of both sides in your spreadsheet application, with the workings behind each figure when you
ask for them.</p>
<p><b>Note:</b> requesting a report runs the calculations. Close each report workbook before you request
the next report.</p>
)guide";

} // namespace

frmQuickStart& frmQuickStart::Load() {
    if (!Instance()) {
        Instance() = new frmQuickStart();
        Instance()->Form_Load();
    }
    return *Instance();
}

frmQuickStart* frmQuickStart::Loaded() {
    return Instance().data();
}

frmQuickStart::frmQuickStart() : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("frmQuickStart"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Quick Start Info"));
    setFixedSize(ui::Px(8745), ui::Px(4680));

    pane = new QFrame(this);
    pane->setObjectName(QStringLiteral("pane"));
    pane->setFrameShape(QFrame::NoFrame);
    pane->setGeometry(ui::Px(100), 0, ui::Px(8295), ui::Px(4000));
    sheet = new QWidget(pane);
    sheet->setObjectName(QStringLiteral("sheet"));
    sheet->setGeometry(ui::Px(10), 0, ui::Px(8650), ui::Px(13000));
    sheet->setAutoFillBackground(true);
    QPalette paper = sheet->palette();
    paper.setColor(QPalette::Window, Qt::white);
    sheet->setPalette(paper);

    OLE1 = new QLabel(sheet);
    OLE1->setObjectName(QStringLiteral("OLE1"));
    OLE1->setGeometry(0, ui::Px(-400), ui::Px(8415), ui::Px(11640));
    OLE1->setTextFormat(Qt::RichText);
    OLE1->setWordWrap(true);
    OLE1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The guide's top edge sits above the pane and its right edge beyond it; its text stays inside.
    OLE1->setContentsMargins(8, ui::Px(400) + 4, 8 + ui::Px(8415 + 10 - 8295), 8);
    OLE1->setText(QString::fromUtf8(kGuide));

    VScroll1 = new QScrollBar(Qt::Vertical, this);
    VScroll1->setObjectName(QStringLiteral("VScroll1"));
    VScroll1->setGeometry(ui::Px(8400), 0, ui::Px(255), ui::Px(4050));
    VScroll1->setRange(0, 3);
    VScroll1->setSingleStep(1);
    VScroll1->setPageStep(1);

    chkShow = new QCheckBox(QStringLiteral("Don't show this window on start up"), this);
    chkShow->setObjectName(QStringLiteral("chkShow"));
    chkShow->setGeometry(ui::Px(150), ui::Px(4170), ui::Px(5000), ui::Px(330));
    cmdClose = new QPushButton(QStringLiteral("Close Window"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(ui::Px(7050), ui::Px(4140), ui::Px(1500), ui::Px(400));

    connect(chkShow, &QCheckBox::toggled, this, &frmQuickStart::chkShow_Click);
    connect(VScroll1, &QScrollBar::valueChanged, this, &frmQuickStart::VScroll1_Change);
    connect(cmdClose, &QPushButton::clicked, this, &frmQuickStart::cmdClose_Click);
}

void frmQuickStart::Form_Load() {
    const bool noTip = gPlanner && gPlanner->Firm().ContactName() == QLatin1String("NoTip");
    // Ticking it here is a change of the tick like the user's, and stores "NoTip" again.
    chkShow->setChecked(noTip);
}

void frmQuickStart::chkShow_Click() {
    try {
        if (!gPlanner)
            rt::Raise(rt::errObjectNotSet);
        gPlanner->Firm().setContactName(chkShow->isChecked() ? QStringLiteral("NoTip")
                                                             : QStringLiteral("ShowTip"));
        gPlanner->SaveUserDetails();
    } catch (const rt::RuntimeError& e) {
        rt::ui::MsgBox(QStringLiteral("Error: ") + e.Description(), rt::ui::Buttons::OKOnly,
                       rt::ui::Icon::Critical, QStringLiteral("Error- ") + QString::number(e.Number()));
    }
}

void frmQuickStart::VScroll1_Change() {
    sheet->move(sheet->x(), ui::Px(-VScroll1->value() * kScrollStepTwips));
    cmdClose->setFocus();
}

void frmQuickStart::cmdClose_Click() {
    close();
}

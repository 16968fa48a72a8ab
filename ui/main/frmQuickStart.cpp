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
<p><b>1. Open or start a plan.</b> After this window the open dialog, "New Company Car Plan", shows its
New tab. To start a plan, double-click "New Plan" (or select it and press Enter) and answer Add to the
question "Add New Plan ?": the plan window opens on its User tab, with placeholder names for you to
change. To open a saved plan, click the Existing or the Recent tab and double-click the plan, or select
it and press Enter. File, Open brings the dialog back on its Existing tab; File, New asks
"Add New Plan ?" straight away.</p>
<p><b>2. Fill the tabs of the plan window.</b></p>
<p><b>User</b> holds your own firm's details as they appear on the front of the report.</p>
<p><b>Employer and Employee</b> holds the employer's and employee's names and the plan's reference, the
employer's VAT registration, tax rate and depreciation policy, and the employee's tax rate.
"Set as default" keeps the details of this tab, except the names and the reference, for every new
plan.</p>
<p><b>Main</b> holds the car: choose it from the car list with "Select...", enter its prices with
"Price...", its registration date, CO2 figure and fuel, the estimated annual business and private
mileage, the running costs and the period of review. Road tax and the residual value are worked out for
you.</p>
<p><b>Contributions and Fuel</b> holds the employee's contributions, the gross cash alternative and who
pays for business and private fuel, and at what mileage rate. The statutory mileage rates apply to the
own car's business mileage only when you tick "Apply Statutory rates to all Tax Years (AMAP)"; a new
plan starts without the tick.</p>
<p><b>Finance</b> holds each side's annual cost of finance, and contract hire (CH) for the company car or
personal contract purchase (PCP) for the own car, with the monthly charges, what they include and the
contract mileage.</p>
<p><b>3. Save the plan.</b> File, Save asks for the employer's name, the reference and the employee's
name, then saves the plan. File, Replicate saves a copy under a new reference.</p>
<p><b>4. View the report.</b> The Report menu offers the Information Request Form, a blank form for
collecting a client's details, and "View Report (&amp; Workings)": View Report calculates the plan and
opens the costs of both sides in your spreadsheet application; View Report &amp; Workings adds the
workings behind each figure.</p>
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

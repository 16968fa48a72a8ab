/*
 * Runs the User Details window, in which one table of rows drives both building and data transfer.
 * Each row ties a label, the window field that receives its box, and a getter and setter pair on
 * clsFirm. The constructor builds the grid from the table and fills it from the plan's firm. OK
 * copies every box through the setters and asks the plan to save the row. The single instance
 * lives in gInstance until the window is closed and deleted.
 */
#include "ui/main/frmUserDetails.h"

#include "core/ErrorLocation.h"
#include "core/modMain.h"
#include "model/clsFirm.h"
#include "model/clsTVN.h"
#include "runtime/error/RuntimeError.h"
#include "ui/main/MainWindowAccess.h"

#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Set by Load and cleared by the destructor. WA_DeleteOnClose deletes the window on close, so the
// next Load builds and fills a fresh one.
frmUserDetails* gInstance = nullptr;

// One row of the window: its label, its box and width in twips, and the firm property it stands for.
struct Row {
    const char* label;
    const char* box;
    // Converted to pixels by ui::Px when the box is built.
    int widthTwips;
    // Lets one loop store each new box in its own named field; for example, the first row fills
    // txtUserName.
    QLineEdit* frmUserDetails::*member;
    // Used by LoadFirmDetails to fill the box.
    const QString& (clsFirm::*get)() const;
    // Used by SaveFirmDetails to store the box back into the firm.
    void (clsFirm::*set)(const QString&);
};

// In the order in which the window writes them.
const Row kRows[] = {
    {"Name", "txtUserName", 3015, &frmUserDetails::txtUserName, &clsFirm::FirmName, &clsFirm::setFirmName},
    {"Business Name", "txtBusinessName", 3015, &frmUserDetails::txtBusinessName, &clsFirm::BusinessName,
     &clsFirm::setBusinessName},
    {"Address", "txtAddress1", 3015, &frmUserDetails::txtAddress1, &clsFirm::Address1, &clsFirm::setAddress1},
    {"", "txtAddress2", 3015, &frmUserDetails::txtAddress2, &clsFirm::Address2, &clsFirm::setAddress2},
    {"", "txtAddress3", 3015, &frmUserDetails::txtAddress3, &clsFirm::Address3, &clsFirm::setAddress3},
    {"City / Town", "txtTown", 2055, &frmUserDetails::txtTown, &clsFirm::Town, &clsFirm::setTown},
    {"County", "txtCounty", 2055, &frmUserDetails::txtCounty, &clsFirm::County, &clsFirm::setCounty},
    {"Post Code", "txtPostCode", 1455, &frmUserDetails::txtPostCode, &clsFirm::PostCode,
     &clsFirm::setPostCode},
    {"Telephone", "txtTelephone", 2055, &frmUserDetails::txtTelephone, &clsFirm::Tel, &clsFirm::setTel},
    {"Fax", "txtFaxNumber", 2055, &frmUserDetails::txtFaxNumber, &clsFirm::Fax, &clsFirm::setFax},
    {"Email", "txtEmail", 3015, &frmUserDetails::txtEmail, &clsFirm::Email, &clsFirm::setEmail},
    {"Web Address", "txtWebAddress", 3015, &frmUserDetails::txtWebAddress, &clsFirm::Web, &clsFirm::setWeb},
    {"Contact Name", "txtContactName", 3015, &frmUserDetails::txtContactName, &clsFirm::ContactName,
     &clsFirm::setContactName},
};

} // namespace

frmUserDetails& frmUserDetails::Load() {
    if (!gInstance)
        gInstance = new frmUserDetails();
    return *gInstance;
}

// Null when no instance exists, for callers that must not create one.
frmUserDetails* frmUserDetails::Loaded() {
    return gInstance;
}

// Parented to the main window but flagged Qt::Window, so it opens as its own top-level window.
frmUserDetails::frmUserDetails() : QWidget(ui::MainWindowWidget(), Qt::Window) {
    setObjectName(QStringLiteral("frmUserDetails"));
    setWindowTitle(QStringLiteral("User Details"));
    // This makes close() destroy the instance, which is why Cancel throws away any typing.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ui::Px(4755), ui::Px(6315));

    auto* frame = new QGroupBox(QStringLiteral("User Details"), this);
    QFont bold = frame->font();
    bold.setBold(true);
    frame->setFont(bold);
    auto* grid = new QGridLayout(frame);
    // Only the frame's caption is bold.
    QFont plain = font();
    // Each label, box and button is given this font explicitly, because they would otherwise
    // inherit the frame's bold font.
    plain.setBold(false);
    // Grid row counter; after the loop it equals the number of table rows, which is the row the
    // buttons take.
    int line = 0;
    for (const Row& r : kRows) {
        auto* label = new QLabel(QString::fromLatin1(r.label), frame);
        label->setFont(plain);
        auto* box = new QLineEdit(frame);
        box->setObjectName(QString::fromLatin1(r.box));
        box->setFont(plain);
        box->setFixedWidth(ui::Px(r.widthTwips));
        this->*r.member = box;
        grid->addWidget(label, line, 0);
        grid->addWidget(box, line, 1, Qt::AlignLeft);
        ++line;
    }
    cmdOK = new QPushButton(QStringLiteral("&OK"), frame);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), frame);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {cmdOK, cmdCancel})
        b->setFont(plain);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    // The button row spans both columns, below the last box.
    grid->addLayout(buttons, line, 0, 1, 2);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(frame);

    connect(cmdOK, &QPushButton::clicked, this, &frmUserDetails::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmUserDetails::cmdCancel_Click);
    // The boxes are filled only here, once for each new instance.
    LoadFirmDetails();
}

frmUserDetails::~frmUserDetails() {
    if (gInstance == this)
        gInstance = nullptr;
}

void frmUserDetails::LoadFirmDetails() {
    // Without a plan the boxes stay empty.
    if (!gPlanner)
        return;
    clsFirm& firm = gPlanner->Firm();
    for (const Row& r : kRows)
        (this->*r.member)->setText((firm.*r.get)());
}

// The same thirteen columns, in the same order, as the plan's own save of the firm row, which also
// reports a failure (a missing row included). False when nothing was written.
bool frmUserDetails::SaveFirmDetails() {
    // Requires gPlanner. cmdOK_Click raises errObjectNotSet before it reaches this point.
    clsFirm& firm = gPlanner->Firm();
    // The setters run before the save, so the firm object keeps the typed values even when the
    // save returns false.
    for (const Row& r : kRows)
        (firm.*r.set)((this->*r.member)->text());
    return gPlanner->SaveUserDetails();
}

// A failed save keeps the window up with what was typed, so nothing is lost.
void frmUserDetails::cmdOK_Click() {
    // Stays false when a runtime error is raised and reported, so the window remains open.
    bool saved = false;
    try {
        if (!gPlanner)
            rt::Raise(rt::errObjectNotSet);
        saved = SaveFirmDetails();
    } catch (const rt::RuntimeError& e) {
        modMain::ReportError(e, QString::fromLatin1(ErrorLocation::SaveUserDetails));
    }
    // Hiding keeps the instance alive, so a later Load returns it as it stands without refilling
    // it.
    if (saved)
        hide();
}

// Leaves without saving, as the close box does.
void frmUserDetails::cmdCancel_Click() {
    // Closing deletes the window through WA_DeleteOnClose, and the next Load refills it from the
    // firm.
    close();
}

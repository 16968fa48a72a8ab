// The controls of the Finance tab.

#include "ui/plan/PlanLayout.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

using namespace ui::layout;

// Builds the Finance tab: two small frames for each side's annual finance rate, then a
// contract-hire frame for the company car and a PCP frame for the own car, each laid out on a
// grid. Every box and option pair is created here and kept in the window's members; GetMainData
// fills them from the stored plan and the window's rules read them. The helper lambdas keep the
// two sides alike, with the same row order, the same excess-mileage heading and the same kinds of
// money and whole-number boxes. Once the frames are built, the first button of every pair is
// ticked and a tab order is set that walks the company-car column before the own-car column.
void frmVehicle::BuildFinanceTab(QWidget* page) {
    // Used for both rate frames. It puts a bold heading across all three columns, then one row
    // holding the caption, a percent sign and a box that starts at 0. Column 0 stretches so the
    // caption takes the spare width, and the empty row 2 stretches so the row stays at the top of
    // the frame.
    auto rateFrame = [&](QGroupBox*& frame, const QString& name, const QString& caption, int left,
                         const QString& heading, const QString& rowCaption, QLineEdit*& box,
                         const QString& boxName) {
        frame = TabFrame(page, name, caption, left, 480, 5625, 1455);
        QGridLayout* g = Grid(frame);
        g->addWidget(BoldLabel(frame, heading), 0, 0, 1, 3);
        box = Box(frame, boxName, 6, true, QStringLiteral("0"));
        Row(g, 1, {Label(frame, rowCaption), Label(frame, QStringLiteral("%")), box});
        g->setColumnStretch(0, 1);
        g->setRowStretch(2, 1);
    };
    // Only the left argument differs between the two calls (120 for the company car, 5760 for the
    // own car), and Frame21 and Frame20 below take the same two values, so each side's frames
    // share a left edge.
    rateFrame(Frame23, QStringLiteral("Frame23"), QStringLiteral("Company Car"), 120,
              QStringLiteral("Financing - by Employer"), QStringLiteral("Employer's Annual Cost of Finance"),
              txtEmpCCFinance, QStringLiteral("txtEmpCCFinance"));
    rateFrame(Frame24, QStringLiteral("Frame24"), QStringLiteral("Own Car"), 5760,
              QStringLiteral("Financing - by Employee"), QStringLiteral("Employee's Annual Cost of Finance"),
              txtEmpOCFinance, QStringLiteral("txtEmpOCFinance"));

    // Rows: caption, unit, the box or pair (miles column), the pence column.
    auto money = [](QWidget* frame, const QString& name, int limit) {
        // Money boxes start at 0.00 and pass their limit straight to Box; txtCHMonthlyCharge and
        // txtPCPExcessFirstPence are given 10, and every other money box is given 0.
        return Box(frame, name, limit, true, QStringLiteral("0.00"));
    };
    auto whole = [](QWidget* frame, const QString& name) {
        // Whole-number boxes hold the mileage figures; they pass a limit of 0 and start at 0.
        return Box(frame, name, 0, true, QStringLiteral("0"));
    };
    // Heading row for the excess-mileage block. The long caption wraps across columns 0 and 1, and
    // the two column heads sit bottom-aligned over columns 2 and 3, so they stay next to the boxes
    // in the rows below however tall the wrapped caption grows.
    auto excessHeads = [](QWidget* frame, QGridLayout* g, int row) {
        QLabel* caption = Label(
            frame, QStringLiteral("Excess mileage charge (over contract life - not annual) (inc. vat)"));
        caption->setWordWrap(true);
        g->addWidget(caption, row, 0, 1, 2);
        g->addWidget(Label(frame, QStringLiteral("miles")), row, 2, Qt::AlignBottom);
        g->addWidget(Label(frame, QStringLiteral("pence per mile")), row, 3, Qt::AlignBottom);
    };

    auto pairRow = [](QWidget* frame, QGridLayout* g, int row, const QString& caption, OptionPair& pair,
                      const QString& name, const QString& frameName) {
        // The nullptr leaves column 1, the £ column, empty, so the pair lands in column 2 with the
        // boxes of the money rows.
        Row(g, row, {Label(frame, caption), nullptr, Pair(frame, pair, name, frameName)});
    };

    Frame21 = TabFrame(page, QStringLiteral("Frame21"), QStringLiteral("Company Car"), 120, 2040, 5625, 4905);
    QGridLayout* g = Grid(Frame21);
    // Each call makes a new label, because one widget cannot sit in two grid cells.
    auto pound = [](QWidget* frame) { return Label(frame, QStringLiteral("£")); };
    // The contract-hire selection pair goes in a frame named FrameCH1, and the three "included"
    // pairs follow as FrameCH2 to FrameCH4.
    Row(g, 0,
        {BoldLabel(Frame21, QStringLiteral("Contract Hire (CH)")), nullptr,
         Pair(Frame21, optCHSelected, QStringLiteral("optCHSelected"), QStringLiteral("FrameCH1"))});
    txtCHMonthlyCharge = money(Frame21, QStringLiteral("txtCHMonthlyCharge"), 10);
    Row(g, 1,
        {Label(Frame21, QStringLiteral("Monthly finance charge (inc. VAT)")), pound(Frame21),
         txtCHMonthlyCharge});
    pairRow(Frame21, g, 2, QStringLiteral("Insurance included ?"), optCHIncludeIns,
            QStringLiteral("optCHIncludeIns"), QStringLiteral("FrameCH2"));
    pairRow(Frame21, g, 3, QStringLiteral("Road Tax included ?"), optCHIncludeRoadTax,
            QStringLiteral("optCHIncludeRoadTax"), QStringLiteral("FrameCH3"));
    pairRow(Frame21, g, 4, QStringLiteral("Breakdown Insurance included ?"), optCHIncludeBreakD,
            QStringLiteral("optCHIncludeBreakD"), QStringLiteral("FrameCH4"));
    // Starts as "-". PrivateMilesStore writes the private mileage into it when the terms take
    // contract-hire personal use.
    lblCHPrivateUsage = Label(Frame21, QStringLiteral("-"), QStringLiteral("lblCHPrivateUsage"));
    lblCHPrivateUsage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Row(g, 5, {Label(Frame21, QStringLiteral("Private usage "))});
    // Added outside Row so that it can span columns 1 to 3 of row 5, leaving the caption alone in
    // column 0.
    g->addWidget(lblCHPrivateUsage, 5, 1, 1, 3);
    txtCHServiceCharge = money(Frame21, QStringLiteral("txtCHServiceCharge"), 0);
    QLabel* service = Label(Frame21, QStringLiteral("Monthly Service charge (inc. vat) (if included)"));
    service->setWordWrap(true);
    Row(g, 6, {service, pound(Frame21), txtCHServiceCharge});
    txtCHAnnualMileage = whole(Frame21, QStringLiteral("txtCHAnnualMileage"));
    Row(g, 7, {Label(Frame21, QStringLiteral("Annual contract mileage")), nullptr, txtCHAnnualMileage});
    // In the rows below, the first band takes a mile count and a rate, while the remainder takes
    // only a rate, so row 10 leaves columns 1 and 2 empty. The rates are shown in pence:
    // GetMainData multiplies the stored values by 100 to fill these boxes.
    excessHeads(Frame21, g, 8);
    txtCHExcessFirstMiles = whole(Frame21, QStringLiteral("txtCHExcessFirstMiles"));
    txtCHExcessFirstPence = money(Frame21, QStringLiteral("txtCHExcessFirstPence"), 0);
    txtCHExcessSecondPence = money(Frame21, QStringLiteral("txtCHExcessSecondPence"), 0);
    Row(g, 9,
        {Label(Frame21, QStringLiteral("First")), nullptr, txtCHExcessFirstMiles, txtCHExcessFirstPence});
    Row(g, 10, {Label(Frame21, QStringLiteral("remainder at")), nullptr, nullptr, txtCHExcessSecondPence});
    g->setColumnStretch(0, 1);
    // Row 11 is empty and takes all the spare height, which keeps rows 0 to 10 packed at the top
    // of the frame.
    g->setRowStretch(11, 1);

    Frame20 = TabFrame(page, QStringLiteral("Frame20"), QStringLiteral("Own Car"), 5760, 2040, 5625, 4905);
    g = Grid(Frame20);
    // The PCP heading is longer than the contract-hire one, so it wraps and spans columns 0 and 1.
    // The pair spans columns 2 and 3, and both are placed directly rather than through Row.
    QLabel* pcp = BoldLabel(Frame20, QStringLiteral("Personal Contract Purchase (PCP)"));
    pcp->setWordWrap(true);
    g->addWidget(pcp, 0, 0, 1, 2);
    g->addWidget(Pair(Frame20, optPCPSelected, QStringLiteral("optPCPSelected"), QStringLiteral("FramePCP1")),
                 0, 2, 1, 2);
    txtPCPMonthlyCharge = money(Frame20, QStringLiteral("txtPCPMonthlyCharge"), 0);
    Row(g, 1,
        {Label(Frame20, QStringLiteral("Monthly finance charge (inc. VAT)")), pound(Frame20),
         txtPCPMonthlyCharge});
    pairRow(Frame20, g, 2, QStringLiteral("Insurance included ?"), optPCPIncludeIns,
            QStringLiteral("optPCPIncludeIns"), QStringLiteral("FramePCP2"));
    pairRow(Frame20, g, 3, QStringLiteral("Road Tax included ?"), optPCPIncludeRoadTax,
            QStringLiteral("optPCPIncludeRoadTax"), QStringLiteral("FramePCP3"));
    pairRow(Frame20, g, 4, QStringLiteral("Service and Repairs included ?"), optPCPIncludeService,
            QStringLiteral("optPCPIncludeService"), QStringLiteral("FramePCP4"));
    pairRow(Frame20, g, 5, QStringLiteral("Breakdown Insurance included ?"), optPCPIncludeBreakD,
            QStringLiteral("optPCPIncludeBreakD"), QStringLiteral("FramePCP5"));
    txtPCPAnnualMileage = whole(Frame20, QStringLiteral("txtPCPAnnualMileage"));
    Row(g, 6, {Label(Frame20, QStringLiteral("Annual contract mileage")), nullptr, txtPCPAnnualMileage});
    // The own-car frame has one more pair (service and repairs) but no private-usage or
    // service-charge rows, so its excess block starts at row 7, one row above the company car's
    // row 8.
    excessHeads(Frame20, g, 7);
    txtPCPExcessFirstMiles = whole(Frame20, QStringLiteral("txtPCPExcessFirstMiles"));
    txtPCPExcessFirstPence = money(Frame20, QStringLiteral("txtPCPExcessFirstPence"), 10);
    txtPCPExcessSecondPence = money(Frame20, QStringLiteral("txtPCPExcessSecondPence"), 0);
    Row(g, 8,
        {Label(Frame20, QStringLiteral("First")), nullptr, txtPCPExcessFirstMiles, txtPCPExcessFirstPence});
    Row(g, 9, {Label(Frame20, QStringLiteral("remainder at")), nullptr, nullptr, txtPCPExcessSecondPence});
    g->setColumnStretch(0, 1);
    g->setRowStretch(10, 1);

    // Gives each of the nine pairs a starting choice by ticking its button 0. GetMainData later
    // moves the choice, through SetPair, for the pairs it fills. In the tab order below, each pair
    // is listed as [1] then [0].
    for (const OptionPair* pair :
         {&optCHSelected, &optCHIncludeIns, &optCHIncludeRoadTax, &optCHIncludeBreakD, &optPCPSelected,
          &optPCPIncludeIns, &optPCPIncludeRoadTax, &optPCPIncludeService, &optPCPIncludeBreakD})
        (*pair)[0]->setChecked(true);

    // A column at a time, as on the other tabs: the company car's finance and contract hire, then the own
    // car's finance and PCP.
    TabOrder(
        {txtEmpCCFinance,         optCHSelected[1],        optCHSelected[0],        txtCHMonthlyCharge,
         optCHIncludeIns[1],      optCHIncludeIns[0],      optCHIncludeRoadTax[1],  optCHIncludeRoadTax[0],
         optCHIncludeBreakD[1],   optCHIncludeBreakD[0],   txtCHServiceCharge,      txtCHAnnualMileage,
         txtCHExcessFirstMiles,   txtCHExcessFirstPence,   txtCHExcessSecondPence,  txtEmpOCFinance,
         optPCPSelected[1],       optPCPSelected[0],       txtPCPMonthlyCharge,     optPCPIncludeIns[1],
         optPCPIncludeIns[0],     optPCPIncludeRoadTax[1], optPCPIncludeRoadTax[0], optPCPIncludeService[1],
         optPCPIncludeService[0], optPCPIncludeBreakD[1],  optPCPIncludeBreakD[0],  txtPCPAnnualMileage,
         txtPCPExcessFirstMiles,  txtPCPExcessFirstPence,  txtPCPExcessSecondPence});
}

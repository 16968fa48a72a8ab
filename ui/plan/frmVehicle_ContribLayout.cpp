// The controls of the Contributions and Fuel tab.

#include "ui/plan/PlanLayout.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace ui::layout;

// Builds two side-by-side grids on one page. The left one, Frame3, is for the company car; the
// right one, Frame11, is for the own car. Both grids use four columns: a caption, a £ sign or gap,
// a value box or Yes/No pair, and a unit label or info button. Column 0 takes all the spare width.
// One row counter runs through both grids and is reset between them.
void frmVehicle::BuildContribTab(QWidget* page) {
    // Used as the unit label after both mileage-rate boxes, whose tooltips give the rate in pence
    // per mile.
    const QString unitP = QStringLiteral("p");
    Frame3 = TabFrame(page, QStringLiteral("Frame3"), QStringLiteral("Company Car"), 120, 720, 5500, 6075);
    QGridLayout* g = Grid(Frame3);
    int row = 0;
    // Captures row by reference, so each heading takes the next free row, spans all four columns
    // and moves the shared counter on. It keeps working for Frame11 because row is reset to 0
    // there.
    auto heading = [&](QWidget* frame, QGridLayout* grid, const QString& text) {
        grid->addWidget(BoldLabel(frame, text), row++, 0, 1, 4);
    };
    // Used for captions long enough to need wrapping in column 0.
    auto wrapped = [](QWidget* frame, const QString& text) {
        QLabel* l = Label(frame, text);
        l->setWordWrap(true);
        return l;
    };

    heading(Frame3, g, QStringLiteral("Contributions to Employer"));
    // Value boxes are made before their Row call because they are kept in members, and later
    // handlers read and write those members.
    txtCapitalCost = Box(Frame3, QStringLiteral("txtCapitalCost"), 10, true);
    cmdContributions = InfoButton(Frame3, QStringLiteral("cmdContributions"),
                                  QStringLiteral("Capital Contributions from Employee"));
    Row(g, row++,
        {wrapped(Frame3, QStringLiteral("Contribution to Capital Costs (not annual)")),
         Label(Frame3, QStringLiteral("£")), txtCapitalCost, cmdContributions});
    txtContAnnualCosts = Box(Frame3, QStringLiteral("txtContAnnualCosts"), 10, true);
    txtContAnnualCosts->setToolTip(
        QStringLiteral("Tip: Double click in a field to highlight the enitire value and enter a new value"));
    Row(g, row++,
        {wrapped(Frame3, QStringLiteral("Contribution to Running Costs (annual)")),
         Label(Frame3, QStringLiteral("£")), txtContAnnualCosts});
    heading(Frame3, g, QStringLiteral("Contributions to Employee"));
    txtContToEee = Box(Frame3, QStringLiteral("txtContToEee"), 10, true);
    Row(g, row++,
        {wrapped(Frame3, QStringLiteral("Car allowance unused - paid as salary (annual)")),
         Label(Frame3, QStringLiteral("£")), txtContToEee});

    heading(Frame3, g, QStringLiteral("Fuel - Business Mileage"));
    // The nullptr holds the £ column open, so the Yes/No pair lines up under the value boxes in
    // column 2.
    Row(g, row++,
        {Label(Frame3, QStringLiteral("Actual costs reimbursed by Employer")), nullptr,
         Pair(Frame3, optERCCBusinessActualCost, QStringLiteral("optERCCBusinessActualCost"))});
    Row(g, row++, {Label(Frame3, QStringLiteral("or"))});
    txtERCCBusinessMileageRate = Box(Frame3, QStringLiteral("txtERCCBusinessMileageRate"), 10, true);
    txtERCCBusinessMileageRate->setToolTip(QStringLiteral("Pence/Per Mile"));
    Row(g, row++,
        {Label(Frame3, QStringLiteral("Mileage rate reimbursed by Employer")), nullptr,
         txtERCCBusinessMileageRate, Label(Frame3, unitP)});
    Row(g, row++,
        {wrapped(Frame3, QStringLiteral("Dispensation agreed? (valid for 01/02 only)")), nullptr,
         Pair(Frame3, optDispensation, QStringLiteral("optDispensation"))});
    Row(g, row++, {Label(Frame3, QStringLiteral("or"))});
    chkAdvisoryFuel =
        Check(Frame3, QStringLiteral("chkAdvisoryFuel"), QStringLiteral("Apply Advisory fuel rates"));
    cmdAdvisoryRates =
        InfoButton(Frame3, QStringLiteral("cmdAdvisoryRates"), QStringLiteral("IR Advisory Fuel Rates "));
    // The tick spans columns 0 to 2 and the info button takes column 3. row moves on only with the
    // second addWidget, so both sit on the same row.
    g->addWidget(chkAdvisoryFuel, row, 0, 1, 3);
    g->addWidget(cmdAdvisoryRates, row++, 3);
    lblAdvisoryNote = Label(
        Frame3,
        QStringLiteral("Fuel advisory rates are set to the new rates (effective 1 March 2017).  If the "
                       "period of review straddles this change in the rate then the \u2018Apply Advisory "
                       "fuel rates\u2019 tick should be removed and the apportioned rate entered in the "
                       "\u2018Mileage rate reimbursed by employer\u2019 field."),
        QStringLiteral("lblAdvisoryNote"));
    lblAdvisoryNote->setWordWrap(true);
    MarkFont(lblAdvisoryNote, false, 7);
    // A QLabel paints its palette's Window colour behind its text only when auto-fill is on.
    // Without this line the colour set below would not show.
    lblAdvisoryNote->setAutoFillBackground(true);
    {
        QPalette p = lblAdvisoryNote->palette();
        p.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xE0));
        lblAdvisoryNote->setPalette(p);
    }
    lblAdvisoryNote->setMargin(2);
    g->addWidget(lblAdvisoryNote, row++, 0, 1, 4);

    heading(Frame3, g, QStringLiteral("Fuel - Private Mileage"));
    cmdFuelCharge = InfoButton(Frame3, QStringLiteral("cmdFuelCharge"), QStringLiteral("Fuel Scale Charge"));
    Row(g, row++,
        {Label(Frame3, QStringLiteral("Actual costs reimbursed by Employer")), nullptr,
         Pair(Frame3, optERCCPrivateActualCost, QStringLiteral("optERCCPrivateActualCost")), cmdFuelCharge});
    // Made first, the button would come before the options on its left.
    TabOrder({optERCCPrivateActualCost[1], optERCCPrivateActualCost[0], cmdFuelCharge});
    // Column 0 takes the extra width so the boxes keep their natural size. The empty row after the
    // last one takes the extra height, which keeps the rows packed at the top.
    g->setColumnStretch(0, 1);
    g->setRowStretch(row, 1);

    // g and row are reused for the second frame. The heading lambda reads the reset row through
    // its reference.
    Frame11 = TabFrame(page, QStringLiteral("Frame11"), QStringLiteral("Own Car"), 5760, 720, 5500, 6075);
    g = Grid(Frame11);
    row = 0;
    heading(Frame11, g, QStringLiteral("Contributions to Employee"));
    txtGrossAnnualCash = Box(Frame11, QStringLiteral("txtGrossAnnualCash"), 10, true);
    Row(g, row++,
        {Label(Frame11, QStringLiteral("Gross Cash Alternative (annual )")),
         Label(Frame11, QStringLiteral("£")), txtGrossAnnualCash});

    // The cash offers a report run proposes; hidden until then.
    auto* offers = new QWidget(Frame11);
    auto* og = new QGridLayout(offers);
    // With no margins and no vertical spacing, each caption label sits directly under its option
    // button.
    og->setContentsMargins(0, 0, 0, 0);
    og->setVerticalSpacing(0);
    OptionOriginal = Option(offers, QStringLiteral("OptionOriginal"), QStringLiteral("Option A"));
    OptionC = Option(offers, QStringLiteral("OptionC"), QStringLiteral("Option C"));
    OptionB = Option(offers, QStringLiteral("OptionB"), QStringLiteral("Option B "));
    OptionD = Option(offers, QStringLiteral("OptionD"), QStringLiteral("Option D"));
    // offerTexts[i] goes to lblOptions[i], with object names "lblOptions(0)" to "lblOptions(3)".
    // Through the grid below, labels 0 and 1 sit under Option A and Option C, and labels 2 and 3
    // sit under Option B and Option D. So "(Employee Parity)" belongs to Option B.
    const char* offerTexts[] = {"(Original)", "(Employer Parity)", "(Employee Parity)", "(Equally Shared)"};
    for (int i = 0; i < 4; ++i)
        lblOptions[i] =
            Label(offers, QString::fromLatin1(offerTexts[i]), QStringLiteral("lblOptions(%1)").arg(i));
    // Each label under its button: the captions grow by the offer's amount and two pairs abreast do not fit.
    Row(og, 0, {OptionOriginal, OptionC});
    Row(og, 1, {lblOptions[0], lblOptions[1]});
    Row(og, 2, {OptionB, OptionD});
    Row(og, 3, {lblOptions[2], lblOptions[3]});
    for (QLabel* l : lblOptions)
        l->setIndent(Px(300));
    // Hidden widgets take no space in a QGridLayout, so the offers row stays collapsed until these
    // are shown. The container itself stays visible in the grid.
    for (QWidget* w : {static_cast<QWidget*>(OptionOriginal), static_cast<QWidget*>(OptionB),
                       static_cast<QWidget*>(OptionC), static_cast<QWidget*>(OptionD)})
        w->setVisible(false);
    for (QLabel* l : lblOptions)
        l->setVisible(false);
    g->addWidget(offers, row++, 0, 1, 4);

    heading(Frame11, g, QStringLiteral("Fuel - Business Mileage"));
    Row(g, row++,
        {Label(Frame11, QStringLiteral("Actual costs reimbursed by Employer")), nullptr,
         Pair(Frame11, optEROCBusinessActualCost, QStringLiteral("optEROCBusinessActualCost"))});
    Row(g, row++, {Label(Frame11, QStringLiteral("or"))});
    txtEROCBusinessMileageRate = Box(Frame11, QStringLiteral("txtEROCBusinessMileageRate"), 10, true);
    txtEROCBusinessMileageRate->setToolTip(QStringLiteral("Pence/Per Mile"));
    txtFPCS = LockedBox(Frame11, QStringLiteral("txtFPCS"), 0, false);
    txtFPCS->setText(QStringLiteral("AMAP"));
    txtFPCS->setToolTip(QStringLiteral("Fixed Price Car Scheme applied - click on information to change"));
    // row is not advanced here. The next line puts txtEROCBusinessMileageRate into the same
    // column-2 cell and only then moves row on.
    Row(g, row,
        {Label(Frame11, QStringLiteral("Mileage rate reimbursed by Employer")), nullptr, txtFPCS,
         Label(Frame11, unitP)});
    g->addWidget(txtEROCBusinessMileageRate, row++, 2); // the two share a place; the tick shows one
    // Only the typed-rate box shows at first. The locked "AMAP" box is shown in its place only
    // when the scheme is applied.
    txtFPCS->setVisible(false);
    Row(g, row++, {Label(Frame11, QStringLiteral("or"))});
    chkStatutoryRateApplied = Check(Frame11, QStringLiteral("chkStatutoryRateApplied"),
                                    QStringLiteral("Apply Statutory rates to all Tax Years (AMAP)"));
    cmdRates = InfoButton(Frame11, QStringLiteral("cmdRates"), QStringLiteral("Statutory Mileage Rates"));
    g->addWidget(chkStatutoryRateApplied, row, 0, 1, 3);
    g->addWidget(cmdRates, row++, 3);
    lblFPCS =
        Label(Frame11, QStringLiteral("AMAP rates applied to business mileage."), QStringLiteral("lblFPCS"));
    // Starts hidden in a row of its own, so it takes no space until shown.
    lblFPCS->setVisible(false);
    g->addWidget(lblFPCS, row++, 0, 1, 4);

    heading(Frame11, g, QStringLiteral("Fuel - Private Mileage"));
    Row(g, row++,
        {Label(Frame11, QStringLiteral("Actual costs reimbursed by Employer")), nullptr,
         Pair(Frame11, optEROCPrivateActualCost, QStringLiteral("optEROCPrivateActualCost"))});
    // Same stretch rule as Frame3: captions widen and the rows stay packed at the top.
    g->setColumnStretch(0, 1);
    g->setRowStretch(row, 1);
}

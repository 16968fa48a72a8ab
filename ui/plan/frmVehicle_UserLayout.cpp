// The controls of the User tab and of the Employer and Employee tab.

#include "ui/plan/PlanLayout.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace ui::layout;

// Builds the controls of two tabs and stores each one in the form member named in its first text
// argument. BuildUserTab fills a details frame from a table of line edits and an assumptions frame
// of rates with a unit column. BuildEmployerTab fills an employer frame and an employee frame,
// places two buttons directly on the page below them, and sets the tab order across all of them.
// Each frame gets its own grid, and most rows go through Row with a label, a control and sometimes
// a unit label, so the grid has three columns.
void frmVehicle::BuildUserTab(QWidget* page) {
    Frame22 =
        TabFrame(page, QStringLiteral("Frame22"), QStringLiteral("User Details"), 720, 1200, 4575, 5535);
    QGridLayout* g = Grid(Frame22);
    const QString tip =
        QStringLiteral("Tip: Double click in a field to highlight the enitire value and enter a new value");
    // One table entry: where the created box is stored, its object name, its label text and the
    // limit handed to Box.
    struct Line {
        QLineEdit** box;
        const char* name;
        const char* label;
        int limit;
    };
    // The table's order is the grid's row order; the two Address continuation lines have empty
    // labels, so they sit under "Address" with nothing beside them.
    const Line lines[] = {
        {&txtUserName, "txtUserName", "Name", 35},
        {&txtBusinessName, "txtBusinessName", "Business Name", 35},
        {&txtAddress1, "txtAddress1", "Address", 35},
        {&txtAddress2, "txtAddress2", "", 35},
        {&txtAddress3, "txtAddress3", "", 35},
        {&txtTown, "txtTown", "City / Town", 20},
        {&txtCounty, "txtCounty", "County", 20},
        {&txtPostCode, "txtPostCode", "Post Code", 9},
        {&txtTelephone, "txtTelephone", "Telephone", 20},
        {&txtFaxNumber, "txtFaxNumber", "Fax", 20},
        {&txtEmail, "txtEmail", "Email", 35},
        {&txtWebAddress, "txtWebAddress", "Web Address", 35},
    };
    int row = 0;
    for (const Line& line : lines) {
        *line.box = Box(Frame22, QString::fromLatin1(line.name), line.limit);
        // row equals the entry's index, so the tip goes on every box from txtAddress1 (row 2) on,
        // and not on Name or Business Name.
        if (row >= 2)
            (*line.box)->setToolTip(tip);
        // row++ gives each entry its own grid row, 0 through 11.
        Row(g, row++, {Label(Frame22, QString::fromLatin1(line.label)), *line.box});
    }
    // After the loop row is 12, the first empty row; stretching it gathers spare height below the
    // last box instead of between the rows.
    g->setRowStretch(row, 1);

    Frame7 =
        TabFrame(page, QStringLiteral("Frame7"), QStringLiteral("User Assumptions"), 5880, 1200, 4695, 3735);
    g = Grid(Frame7);
    // Petrol and Diesel come from Box with limit 15; the three rates below come from LockedBox
    // with limit 0.
    txtPriceOfPetrol = Box(Frame7, QStringLiteral("txtPriceOfPetrol"), 15, true);
    txtPriceOfDiesel = Box(Frame7, QStringLiteral("txtPriceOfDiesel"), 15, true);
    txtVAT = LockedBox(Frame7, QStringLiteral("txtVAT"), 0, true);
    txtCapitalAllowances = LockedBox(Frame7, QStringLiteral("txtCapitalAllowances"), 0, true);
    txtExpensiveCarLimit = LockedBox(Frame7, QStringLiteral("txtExpensiveCarLimit"), 0, true);
    Row(g, 0,
        {Label(Frame7, QStringLiteral("Price of Petrol / per litre")), txtPriceOfPetrol,
         Label(Frame7, QStringLiteral("p"))});
    Row(g, 1,
        {Label(Frame7, QStringLiteral("Price of Diesel / per litre")), txtPriceOfDiesel,
         Label(Frame7, QStringLiteral("p"))});
    Row(g, 2, {Label(Frame7, QStringLiteral("VAT Rate *")), txtVAT, Label(Frame7, QStringLiteral("%"))});
    Row(g, 3,
        {Label(Frame7, QStringLiteral("Capital Allowances Rate")), txtCapitalAllowances,
         Label(Frame7, QStringLiteral("%"))});
    // The law's rates take the room their text needs: the longest label wraps instead.
    QLabel* expensive = Label(Frame7, QStringLiteral("Expensive Car Limit (Pre April 2009)"));
    expensive->setWordWrap(true);
    Row(g, 4, {expensive, txtExpensiveCarLimit, Label(Frame7, QStringLiteral("£"))});
    // Only the box column stretches, so the labels and unit labels keep their width and the boxes
    // take what is left.
    g->setColumnStretch(1, 1);
    QLabel* note =
        Label(Frame7, QStringLiteral("* VAT rate changes occurring 1 December 2008, 1 January 2010 and "
                                     "4 January 2011 will be calculated automatically"));
    note->setWordWrap(true);
    TextColour(note, Qt::blue);
    // The note spans row 5 across all three columns: label, box and unit.
    g->addWidget(note, 5, 0, 1, 3);
    // Created with no text here, spanning all three columns of row 6.
    lblLawRates = Label(Frame7, QString(), QStringLiteral("lblLawRates"));
    lblLawRates->setWordWrap(true);
    g->addWidget(lblLawRates, 6, 0, 1, 3);
    // Row 7, below the last label, takes the spare height.
    g->setRowStretch(7, 1);
}

void frmVehicle::BuildEmployerTab(QWidget* page) {
    Frame16 = TabFrame(page, QStringLiteral("Frame16"), QStringLiteral("Employer's Details"), 720, 1740, 4875,
                       3630);
    QGridLayout* g = Grid(Frame16);
    cmbEmployersName = Combo(Frame16, QStringLiteral("cmbEmployersName"), {});
    txtEmployersRef = Box(Frame16, QStringLiteral("txtEmployersRef"), 25);
    // Each rate is a text entry, listed in ascending order.
    cmbCorpTax = Combo(Frame16, QStringLiteral("cmbCorpTax"),
                       {"0", "10", "17", "19", "20", "21", "21.25", "22", "22.5", "23", "23.75", "24", "25",
                        "28", "29.75", "30", "32.5", "40"});
    txtDepRate = Box(Frame16, QStringLiteral("txtDepRate"), 6, true);
    Row(g, 0, {Label(Frame16, QStringLiteral("Employer's Name:")), cmbEmployersName});
    // Row has already placed the combo; this call gives it columns 1 and 2 of row 0, the width of
    // a box plus the unit column.
    g->addWidget(cmbEmployersName, 0, 1, 1, 2);
    Row(g, 1, {Label(Frame16, QStringLiteral("Ref")), txtEmployersRef});
    // Pair is handed the optVATRegistered array and returns the one widget that goes into the row.
    Row(g, 2,
        {Label(Frame16, QStringLiteral("Registered for VAT ?")),
         Pair(Frame16, optVATRegistered, QStringLiteral("optVATRegistered"))});
    Row(g, 3,
        {Label(Frame16, QStringLiteral("Employer's Tax Rate")), cmbCorpTax,
         Label(Frame16, QStringLiteral("%"))});
    Row(g, 4,
        {Label(Frame16, QStringLiteral("Depreciation Rate")), txtDepRate,
         Label(Frame16, QStringLiteral("%"))});
    // A plain widget with a margin-free horizontal layout holds both depreciation options side by
    // side in row 5, spanning all three columns; the trailing stretch keeps them to the left.
    auto* method = new QWidget(Frame16);
    auto* methodRow = new QHBoxLayout(method);
    methodRow->setContentsMargins(0, 0, 0, 0);
    optDepreciationType[0] =
        Option(method, QStringLiteral("optDepreciationType(0)"), QStringLiteral("Straight Line"));
    optDepreciationType[1] =
        Option(method, QStringLiteral("optDepreciationType(1)"), QStringLiteral("or Reducing balance"));
    // Straight Line starts checked.
    optDepreciationType[0]->setChecked(true);
    methodRow->addWidget(optDepreciationType[0]);
    methodRow->addWidget(optDepreciationType[1]);
    methodRow->addStretch();
    g->addWidget(method, 5, 0, 1, 3);
    g->setColumnStretch(1, 1);
    g->setRowStretch(6, 1);

    Frame18 = TabFrame(page, QStringLiteral("Frame18"), QStringLiteral("Employee's Details"), 6000, 1740,
                       4875, 3615);
    g = Grid(Frame18);
    txtEmployeesName = Box(Frame18, QStringLiteral("txtEmployeesName"), 35);
    cmbTax = Combo(Frame18, QStringLiteral("cmbTax"),
                   {"0", "10", "20", "21.25", "22", "23.75", "27.50", "40", "45", "50"});
    Row(g, 0, {Label(Frame18, QStringLiteral("Employee's Name")), txtEmployeesName});
    // As with the employer's name, the box is given columns 1 and 2 so it covers the unit column
    // as well.
    g->addWidget(txtEmployeesName, 0, 1, 1, 2);
    Row(g, 1,
        {Label(Frame18, QStringLiteral("Marginal Income Tax Rate")), cmbTax,
         Label(Frame18, QStringLiteral("%"))});
    QLabel* disabled =
        Label(Frame18, QStringLiteral("Employee with disability obliged to drive an automatic"));
    disabled->setWordWrap(true);
    g->addWidget(disabled, 2, 0, 1, 3);
    // QLabel shows this text in italics.
    auto* andLabel = new QLabel(QStringLiteral("<i>and</i>"), Frame18);
    cmdDisability =
        InfoButton(Frame18, QStringLiteral("cmdDisability"), QStringLiteral("Employee with a disability"));
    QWidget* pair = Pair(Frame18, optDisability, QStringLiteral("optDisability"));
    // The first disability option starts checked.
    optDisability[0]->setChecked(true);
    Row(g, 3, {andLabel, pair, cmdDisability});
    g->setColumnStretch(1, 1);
    g->setRowStretch(4, 1);

    cmdDetailDefaults = Button(page, QStringLiteral("cmdDetailDefaults"), QStringLiteral("Set as default"));
    // Placed on the page rather than in a frame, at x 720 like Frame16; width 1455 ends at 2175,
    // so the info button at 2280 sits 105 to its right.
    Place(cmdDetailDefaults, 720, 5880 - kTabStripTwips, 1455, 315);
    cmdDefaultInfoEmployeeTab = InfoButton(page, QStringLiteral("cmdDefaultInfoEmployeeTab"),
                                           QStringLiteral("Default settings Info"));
    Place(cmdDefaultInfoEmployeeTab, 2280, 5880 - kTabStripTwips, 350, 315);

    // As laid out: the employer's frame, the employee's, then the buttons below them.
    TabOrder({cmbEmployersName, txtEmployersRef, optVATRegistered[1], optVATRegistered[0], cmbCorpTax,
              txtDepRate, optDepreciationType[0], optDepreciationType[1], txtEmployeesName, cmbTax,
              optDisability[1], optDisability[0], cmdDisability, cmdDetailDefaults,
              cmdDefaultInfoEmployeeTab});
}

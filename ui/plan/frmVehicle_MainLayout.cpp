// The Main tab's controls: Car Details, Estimated Annual Mileage, Annual Running Costs, Period of Review,
// Expected Residual Value and the mandatory legend.

#include "ui/plan/PlanLayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace ui::layout;

namespace {
QLabel* Pound(QWidget* parent) {
    return Label(parent, QStringLiteral("£"));
}
} // namespace

void frmVehicle::BuildMainTab(QWidget* page) {
    // Car Details
    Frame2 = TabFrame(page, QStringLiteral("Frame2"), QStringLiteral("Car Details"), 120, 480, 5715, 4875);
    Frame2->setMouseTracking(true);
    QGridLayout* g = Grid(Frame2);
    cmdModel = Button(Frame2, QStringLiteral("cmdModel"), QStringLiteral("Select..."));
    txtModel = Box(Frame2, QStringLiteral("txtModel"), 48);
    g->addWidget(cmdModel, 0, 0);
    g->addWidget(txtModel, 0, 1, 1, 3);
    txtVehicle = Box(Frame2, QStringLiteral("txtVehicle"), 65);
    g->addWidget(txtVehicle, 1, 0, 1, 4);

    txtCubicCapacity = Box(Frame2, QStringLiteral("txtCubicCapacity"), 5, true);
    txtCubicCapacity->setToolTip(QStringLiteral("Engine size - Uncheck if no recognised cylinder capacity"));
    chkCC = Check(Frame2, QStringLiteral("chkCC"), QStringLiteral("No cc"));
    chkCC->setToolTip(QStringLiteral("Engine size - check if no recognised cylinder capacity"));
    lblCubicCapacity = Label(Frame2, QStringLiteral("Cylinder Capacity (cc)"));
    Row(g, 2, {lblCubicCapacity, Beside(Frame2, {txtCubicCapacity, Star(Frame2)}), chkCC});

    cmbTransmission = Combo(Frame2, QStringLiteral("cmbTransmission"),
                            {QStringLiteral("Manual"), QStringLiteral("Automatic")});
    Row(g, 3, {Label(Frame2, QStringLiteral("Transmission (Auto/Manual)")), cmbTransmission});

    txtMPG = Box(Frame2, QStringLiteral("txtMPG"), 5, true);
    lblMPG = Label(Frame2, QStringLiteral("MPG Combined"));
    Row(g, 4, {lblMPG, Beside(Frame2, {txtMPG, Star(Frame2)})});

    Label14 = Label(Frame2, QStringLiteral("Type of Fuel"), QStringLiteral("Label14"));
    optFuel[1] = Option(Frame2, QStringLiteral("optFuel(1)"), QStringLiteral("Petrol"));
    optFuel[2] = Option(Frame2, QStringLiteral("optFuel(2)"), QStringLiteral("Diesel"));
    optFuel[1]->setProperty("Tag", QStringLiteral("Petrol"));
    optFuel[2]->setProperty("Tag", QStringLiteral("Diesel"));
    ChkEuroIV = Check(Frame2, QStringLiteral("ChkEuroIV"), QStringLiteral("Euro IV"));
    cmdEuroIVInfo = InfoButton(Frame2, QStringLiteral("cmdEuroIVInfo"), QStringLiteral("Euro IV Info"));
    ChkEuroIV->setVisible(false);
    cmdEuroIVInfo->setVisible(false);
    Row(g, 5, {Label14, Beside(Frame2, {optFuel[1], optFuel[2], ChkEuroIV, cmdEuroIVInfo})});

    auto* co2Label = new QLabel(QStringLiteral("CO<sub>2</sub> Emission (g/km)"), Frame2);
    txtCo2 = Box(Frame2, QStringLiteral("txtCo2"), 3, true);
    ChkCo2 = Check(Frame2, QStringLiteral("ChkCo2"), QString());
    ChkCo2->setToolTip(QStringLiteral("CO2 - check if not available"));
    auto* noCo2 = new QLabel(QStringLiteral("No CO<sub>2</sub>"), Frame2);
    CO2Notes = InfoButton(Frame2, QStringLiteral("CO2Notes"), QStringLiteral("CO2 Scale charges"));
    Row(g, 6, {co2Label, Beside(Frame2, {txtCo2, Star(Frame2)}), Beside(Frame2, {ChkCo2, noCo2, CO2Notes})});

    txtVehicleReg = Box(Frame2, QStringLiteral("txtVehicleReg"), 10);
    Row(g, 7, {Label(Frame2, QStringLiteral("Registration No.")), txtVehicleReg});

    for (int i = 0; i < 2; ++i) {
        lblModel[i] = Label(Frame2,
                            i == 1 ? QStringLiteral("Manufacturers List Price\n(as adjusted)")
                                   : QStringLiteral("Actual Purchase Price\n(as adjusted)"),
                            QStringLiteral("lblModel(%1)").arg(i));
        TextColour(lblModel[i], Qt::blue);
        lblModel[i]->setMouseTracking(true);
    }
    txtVehicleListPrice = LockedBox(Frame2, QStringLiteral("txtVehicleListPrice"), 10, true);
    txtVehicleListPrice->setToolTip(QStringLiteral("MLP - Manufacturers List Price"));
    txtCostOfVehicle = Box(Frame2, QStringLiteral("txtCostOfVehicle"), 10, true);
    {
        QPalette p = txtCostOfVehicle->palette();
        p.setColor(QPalette::Base, QColor(0xC0, 0xC0, 0xC0));
        txtCostOfVehicle->setPalette(p);
    }
    cmdPrice = Button(Frame2, QStringLiteral("cmdPrice"), QStringLiteral("&Price..."));
    Row(g, 8, {lblModel[1], Beside(Frame2, {Pound(Frame2), txtVehicleListPrice, Star(Frame2)})});
    Row(g, 9, {lblModel[0], Beside(Frame2, {Pound(Frame2), txtCostOfVehicle, Star(Frame2)}), cmdPrice});

    Label2_0 = Label(Frame2, QStringLiteral("Registration Date"), QStringLiteral("Label2(0)"));
    dtpRegDate = DatePicker(Frame2, QStringLiteral("dtpRegDate"));
    Row(g, 10, {Label2_0, dtpRegDate});

    txtAge = LockedBox(Frame2, QStringLiteral("txtAge"));
    txtAge->setText(QStringLiteral("yyyy"));
    txtAge->setToolTip(QStringLiteral("Enter the registration date above"));
    {
        QPalette p = txtAge->palette();
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Text, Qt::gray);
        txtAge->setPalette(p);
    }
    Row(g, 11, {Label(Frame2, QStringLiteral("Age (Years) as at 05/04/02")), txtAge});
    g->setColumnStretch(3, 1);

    // Estimated Annual Mileage
    Frame5 = TabFrame(page, QStringLiteral("Frame5"), QStringLiteral("Estimated Annual Mileage"), 120, 5400,
                      5715, 1515);
    g = Grid(Frame5);
    txtBusinessMiles = Box(Frame5, QStringLiteral("txtBusinessMiles"), 10, true);
    txtBusinessMiles->setToolTip(QStringLiteral("Total business mileage"));
    txtPrivateMiles = Box(Frame5, QStringLiteral("txtPrivateMiles"), 8, true);
    txtPrivateMiles->setToolTip(QStringLiteral("Total private mileage"));
    txtTotalMiles = Box(Frame5, QStringLiteral("txtTotalMiles"), 8, true);
    txtTotalMiles->setReadOnly(true);
    Row(g, 0,
        {Label(Frame5, QStringLiteral("Business")), Label(Frame5, QStringLiteral("Private")),
         Label(Frame5, QStringLiteral("Total"))});
    Row(g, 1, {txtBusinessMiles, txtPrivateMiles, txtTotalMiles});

    // Annual Running Costs
    Frame6 = TabFrame(page, QStringLiteral("Frame6"), QStringLiteral("Annual Running Costs"), 6000, 480, 5835,
                      1905);
    g = Grid(Frame6);
    txtInsurance = Box(Frame6, QStringLiteral("txtInsurance"), 10, true);
    cmdGuide = InfoButton(Frame6, QStringLiteral("cmdGuide"), QStringLiteral("Guide to Insurance"));
    Row(g, 0, {Label(Frame6, QStringLiteral("Insurance")), Pound(Frame6), txtInsurance, cmdGuide});
    // Worked out from the car and the period, each year at its own duty: shown, never typed.
    txtRoadTax = LockedBox(Frame6, QStringLiteral("txtRoadTax"), 10, true);
    txtRoadTax->setToolTip(QStringLiteral("The duty of the first tax year of the period"));
    cmdExciseTable = InfoButton(Frame6, QStringLiteral("cmdExciseTable"),
                                QStringLiteral("Guide to Vehicle Excise charges"));
    Row(g, 1,
        {Label(Frame6, QStringLiteral("Road Tax (first year)")), Pound(Frame6), txtRoadTax,
         Beside(Frame6, {Star(Frame6), cmdExciseTable})});
    txtMaintenance = Box(Frame6, QStringLiteral("txtMaintenance"), 10, true);
    Row(g, 2, {Label(Frame6, QStringLiteral("Service & Repairs (inc. VAT)")), Pound(Frame6), txtMaintenance});
    txtAARAC = Box(Frame6, QStringLiteral("txtAARAC"), 10, true);
    Row(g, 3, {Label(Frame6, QStringLiteral("Breakdown Insurance (inc. VAT)")), Pound(Frame6), txtAARAC});
    g->setColumnStretch(0, 1);

    BuildPeriodFrames(page);
}

void frmVehicle::BuildPeriodFrames(QWidget* page) {
    // Period of Review; its tax-year boxes come from LoadCheckBoxControls.
    Frame4 =
        TabFrame(page, QStringLiteral("Frame4"), QStringLiteral("Period of Review"), 6000, 2400, 5835, 2385);
    const QString periodTip =
        QStringLiteral("Use tax years or choose specific dates as the calculation period");
    OptAvailable[0] = Option(Frame4, QStringLiteral("OptAvailable(0)"), QStringLiteral("Tax Year(s)"));
    Place(OptAvailable[0], 240, 360, 1400, 255);
    OptAvailable[0]->setToolTip(periodTip);
    OptAvailable[0]->setChecked(true);
    Label27 = Label(Frame4, QStringLiteral("or"), QStringLiteral("Label27"));
    Place(Label27, 450, 1380, 300, 195);
    OptAvailable[1] = Option(Frame4, QStringLiteral("OptAvailable(1)"), QStringLiteral("Actual Dates"));
    Place(OptAvailable[1], 210, 1560, 1440, 255);
    OptAvailable[1]->setToolTip(periodTip);
    Label17 = Label(Frame4, QStringLiteral("From:"), QStringLiteral("Label17"));
    Place(Label17, 660, 2040, 600, 195);
    dtpFromDate = DatePicker(Frame4, QStringLiteral("dtpFromDate"));
    Place(dtpFromDate, 1290, 1980, 1335, 315);
    Label18 = Label(Frame4, QStringLiteral("To:"), QStringLiteral("Label18"));
    Place(Label18, 2760, 1980 + 60, 300, 195);
    dtpToDate = DatePicker(Frame4, QStringLiteral("dtpToDate"));
    Place(dtpToDate, 3090, 1980, 1335, 315);
    cmdtester = new QPushButton(QStringLiteral("Tester"), Frame4);
    cmdtester->setObjectName(QStringLiteral("cmdtester"));
    Place(cmdtester, 4200, 1530, 795, 345);
    cmdtester->setVisible(false);

    // Expected Residual Value
    Frame1 = TabFrame(page, QStringLiteral("Frame1"), QStringLiteral("Expected Residual Value"), 6000, 4830,
                      5835, 1695);
    Label6_1 = Label(Frame1, QStringLiteral(" as at:"), QStringLiteral("Label6(1)"));
    Place(Label6_1, 960, 240, 800, 225);
    lblRDate = BoldLabel(Frame1, QString(), QStringLiteral("lblRDate"));
    Place(lblRDate, 1800, 240, 1500, 225);
    optResidual[0] = Option(Frame1, QStringLiteral("optResidual(0)"), QString());
    Place(optResidual[0], 240, 600, 255, 255);
    Label78 =
        Label(Frame1, QStringLiteral("Based on Depreciation policy (Employer)"), QStringLiteral("Label78"));
    Place(Label78, 540, 615, 3360, 225);
    lblValue = Label(Frame1, QStringLiteral("£ Value"), QStringLiteral("lblValue"));
    Place(lblValue, 3960, 615, 1755, 225);
    Label20 = Label(Frame1, QStringLiteral("or"), QStringLiteral("Label20"));
    Place(Label20, 480, 840, 300, 225);
    optResidual[1] = Option(Frame1, QStringLiteral("optResidual(1)"), QString());
    Place(optResidual[1], 240, 1080, 255, 255);
    lblResidual = Label(Frame1, QStringLiteral("£"), QStringLiteral("lblResidual"));
    Place(lblResidual, 840, 1125, 210, 225);
    txtDepreciatedValue = Box(Frame1, QStringLiteral("txtDepreciatedValue"), 0, true);
    Place(txtDepreciatedValue, 1080, 1080, 1335, 315);

    // The legend of the red stars, without caption or border; its text sits below the frame above.
    Frame19 = new QFrame(page);
    Frame19->setObjectName(QStringLiteral("Frame19"));
    Frame19->setFrameShape(QFrame::NoFrame);
    Place(Frame19, 6000, 6450 - kTabStripTwips, 1575, 375);
    QLabel* star = Label(Frame19, QStringLiteral("*"));
    TextColour(star, Qt::red);
    MarkFont(star, true, 13.5);
    Place(star, 60, 75, 210, 300);
    Place(Label(Frame19, QStringLiteral("=  Mandatory")), 300, 120, 1200, 225);
}

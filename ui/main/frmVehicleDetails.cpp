/*
 * Shows and edits the car of the current plan's customer quote. Car() looks up that car on every
 * call and raises errObjectNotSet when no plan is open. The constructor builds two group boxes of
 * fields, and its OK and Cancel buttons only accept or reject the dialog. FillDetails copies the
 * car into the widgets, and WriteDetailsToObject parses all numeric boxes before it calls any
 * setter. Changing the registration date recomputes the age box.
 */
#include "ui/main/frmVehicleDetails.h"

#include "model/clsCustomer.h"
#include "model/clsQuote.h"
#include "model/clsTVN.h"
#include "model/clsVehicle.h"
#include "runtime/app/Clock.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/num/Format.h"
#include "runtime/num/Parse.h"
#include "runtime/num/Rounding.h"
#include "ui/common/DateBox.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The car is looked up again on each call, so it always belongs to whatever plan is current.
clsVehicle& Car() {
    if (!gPlanner)
        rt::Raise(rt::errObjectNotSet);
    return gPlanner->Customer().Quote().Vehicle();
}

QLineEdit* Box(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

} // namespace

frmVehicleDetails::frmVehicleDetails(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmVehicleDetails"));
    setWindowTitle(QStringLiteral("Vehicle Details"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);

    auto* statistics = new QGroupBox(QStringLiteral("Vehicle Statistics"), this);
    auto* stats = new QFormLayout(statistics);
    // The dateChanged connection is made only at the end of the constructor, so this initial date
    // leaves the age box empty.
    dtpRegDate = new ui::DateBox(statistics);
    dtpRegDate->setDate(rt::Today());
    dtpRegDate->setObjectName(QStringLiteral("dtpRegDate"));
    dtpRegDate->setCalendarPopup(true);
    stats->addRow(QStringLiteral("Regsistration Date:"), dtpRegDate);
    stats->addRow(QStringLiteral("Age:"), txtAge = Box(statistics, "txtAge"));
    stats->addRow(QStringLiteral("Cubic Capacity:"), txtCubicCapacity = Box(statistics, "txtCubicCapacity"));
    cmbFuel = new QComboBox(statistics);
    cmbFuel->setObjectName(QStringLiteral("cmbFuel"));
    cmbFuel->addItems({QStringLiteral("Petrol"), QStringLiteral("Diesel")});
    // An index of -1 starts the list with no fuel chosen.
    cmbFuel->setCurrentIndex(-1);
    stats->addRow(QStringLiteral("Type of Fuel:"), cmbFuel);
    stats->addRow(QStringLiteral("MPG:"), txtMPG = Box(statistics, "txtMPG"));

    auto* accessories = new QGroupBox(QStringLiteral("Value of Accessories"), this);
    auto* acc = new QFormLayout(accessories);
    acc->addRow(QStringLiteral("Before Purchase:"), txtAccBefore = Box(accessories, "txtAccBefore"));
    acc->addRow(QStringLiteral("After Purchase:"), txtAccAfter = Box(accessories, "txtAccAfter"));

    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    buttons->addWidget(cmdOK);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(statistics);
    layout->addWidget(accessories);
    layout->addLayout(buttons);
    // Together with the fixed-size hint, this keeps the dialog at its layout's size.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(dtpRegDate, &QDateEdit::dateChanged, this, &frmVehicleDetails::dtpRegDate_Change);
    // Neither button writes to the car; a caller must use WriteDetailsToObject.
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
}

void frmVehicleDetails::dtpRegDate_Change() {
    // Whole days divided by 365. For example, 730 days gives 2.0 and shows as "2.0"; a date after
    // today gives a negative age.
    const double years = dtpRegDate->date().daysTo(rt::Today()) / 365.0;
    txtAge->setText(rt::Format(years, QStringLiteral("#,##0.0")));
}

void frmVehicleDetails::FillDetails() {
    const clsVehicle& car = Car();
    // Setting the date can fire dtpRegDate_Change and recompute the age, so the stored age is
    // written after it to win.
    dtpRegDate->setDate(car.RegDate());
    txtAge->setText(car.Age());
    txtCubicCapacity->setText(rt::Str(int(car.CubicCapacity())));
    txtMPG->setText(rt::Str(car.MPG()));
    txtAccBefore->setText(rt::Str(car.AccessoryBefore()));
    txtAccAfter->setText(rt::Str(car.AccessoryAfter()));
    cmbFuel->setCurrentIndex(cmbFuel->findText(car.Fuel()));
}

void frmVehicleDetails::WriteDetailsToObject() {
    clsVehicle& car = Car();
    // All four boxes are parsed first, so a box that fails to parse leaves the car entirely
    // unchanged.
    const int16_t cubicCapacity = rt::CInt(rt::ParseNumber(txtCubicCapacity->text()));
    const float mpg = rt::CSng(rt::ParseNumber(txtMPG->text()));
    const double before = rt::ParseNumber(txtAccBefore->text());
    const double after = rt::ParseNumber(txtAccAfter->text());
    car.setRegDate(dtpRegDate->date());
    // The age is stored as the box's text, not recomputed from the date.
    car.setAge(txtAge->text());
    car.setCubicCapacity(cubicCapacity);
    car.setFuel(cmbFuel->currentText());
    car.setMPG(mpg);
    car.setAccessoryBefore(before);
    car.setAccessoryAfter(after);
}

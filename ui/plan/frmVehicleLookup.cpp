// The car selector. Every step reads the vehicle data through VehicleData.

#include "ui/plan/frmVehicleLookup.h"

#include "core/StandardFunctions.h"
#include "core/modMain.h"
#include "model/PlanRules.h"
#include "model/VehicleData.h"
#include "model/clsTVN.h"
#include "model/clsVehicle.h"
#include "runtime/db/DbTypes.h"
#include "runtime/num/Format.h"
#include "runtime/num/Parse.h"
#include "runtime/num/Rounding.h"
#include "runtime/text/Characters.h"
#include "runtime/ui/MessageBox.h"
#include "ui/common/BoxInput.h"
#include "ui/common/ModalRunner.h"
#include "ui/common/TextBoxHelpers.h"
#include "ui/plan/ControlEvents.h"
#include "ui/plan/PlanAccess.h"
#include "ui/plan/PlanLayout.h"
#include "ui/plan/frmVehicle.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>

using namespace ui::layout;
using rt::ui::Buttons;
using rt::ui::Icon;
using rt::ui::MsgBox;

namespace {

QPointer<frmVehicleLookup> theSelector;

constexpr qsizetype kMakeModelLength = 80; // the last characters of "model type" the plan keeps

// The model and type lists report their failures like an input error with no box to put back.
class NoBox : public core::TextBoxPort {
public:
    QString Text() const override { return {}; }
    void SetText(const QString&) override {}
    void Select(int, int) override {}
};

void ReportListFailure(const rt::RuntimeError& e) {
    NoBox none;
    modMain::ShowInputError(e.Number(), e.Description(), none);
}

void SetComboText(QComboBox* combo, const QString& text) {
    if (combo->isEditable())
        combo->setEditText(text);
    else
        combo->setCurrentIndex(combo->findText(text));
}

// The texts of a choice that are longer than the plan's columns, each as a line for the box. The widths are
// in UTF-16 units; the box counts characters as the user sees them, the most a plan keeps as how many of
// this text's would fit.
QStringList TooLongForThePlan(const QString& make, const QString& modelAndType, const QString& transmission) {
    const struct {
        const char* what;
        const QString& text;
        const char* column;
    } texts[] = {{"make", make, "CaManufacturer"},
                 {"model and type", modelAndType, "caVehicleModel"},
                 {"transmission", transmission, "caTransmission"}};
    clsTVN& plan = ui::plan::Plan();
    if (!plan.PlanDatabase)
        rt::Raise(rt::errObjectNotSet);
    QStringList lines;
    for (const auto& t : texts) {
        const int width = PlanRules::TextWidth(*plan.PlanDatabase, QStringLiteral("tblCustomerAssumptions"),
                                               QString::fromLatin1(t.column));
        if (width > 0 && t.text.size() > width)
            lines << QStringLiteral("The %1 has %2 characters; a plan keeps at most %3.")
                         .arg(QLatin1String(t.what))
                         .arg(rt::CharacterCount(t.text))
                         .arg(rt::CharacterCount(rt::LeadingUnits(t.text, width)));
    }
    return lines;
}

void Colour(QLabel* label, bool fault) {
    TextColour(label, fault ? QColor(Qt::red) : QApplication::palette().color(QPalette::WindowText));
}

} // namespace

frmVehicleLookup& frmVehicleLookup::Instance() {
    if (!theSelector)
        theSelector = new frmVehicleLookup();
    return *theSelector;
}

frmVehicleLookup* frmVehicleLookup::Existing() {
    return theSelector.data();
}

frmVehicleLookup::frmVehicleLookup() {
    setObjectName(QStringLiteral("frmVehicleLookup"));
    setWindowTitle(QStringLiteral("3-Step Car Selector"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    Build();
    Connect();
}

void frmVehicleLookup::Build() {
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    Place(Frame1, 60, 0, 5910, 3225);
    QWidget* f = Frame1;

    const auto list = [f](const QString& name, const QString& prompt, int top) {
        QComboBox* combo = Combo(f, name, {});
        combo->setEditable(false);
        combo->setPlaceholderText(prompt);
        Place(combo, 1500, top, 4215, 315);
        return combo;
    };
    const auto caption = [f](const QString& name, const QString& text, int left, int top, bool bold) {
        QLabel* label = bold ? BoldLabel(f, text, name) : Label(f, text, name);
        Place(label, left, top + 45, 1380, 255);
        return label;
    };
    const auto figure = [f](const QString& name, int limit, int left, int top) {
        QLineEdit* box = Box(f, name, 0, true, QStringLiteral("0"));
        ui::LimitTyping(box, limit);
        Place(box, left, top, 1335, 315);
        QLabel* star = Star(f);
        Place(star, left + 1365, top, 150, 315);
        return box;
    };
    const auto hidden = [f](const QString& name) {
        QLineEdit* box = Box(f, name);
        box->setVisible(false);
        return box;
    };

    Label1 = caption(QStringLiteral("Label1"), QStringLiteral("1. Make"), 120, 360, true);
    cmbVehicleMake = list(QStringLiteral("cmbVehicleMake"), QStringLiteral("SELECT MANUFACTURER"), 360);
    Label2 = caption(QStringLiteral("Label2"), QStringLiteral("2. Model"), 120, 720, true);
    cmbModel = list(QStringLiteral("cmbModel"), QStringLiteral("SELECT MODEL"), 720);
    Label3 = caption(QStringLiteral("Label3"), QStringLiteral("3. Type"), 120, 1080, true);
    cmbVehicle = list(QStringLiteral("cmbVehicle"), QStringLiteral("SELECT TYPE"), 1080);

    Label4 = caption(QStringLiteral("Label4"), QStringLiteral("Cylinder Capacity"), 120, 1560, false);
    txtEngineSize = figure(QStringLiteral("txtEngineSize"), 4, 1500, 1560);
    Label7 = caption(QStringLiteral("Label7"), QStringLiteral("MPG Combined "), 3000, 1560, false);
    txtMPG = figure(QStringLiteral("txtMPG"), 5, 4380, 1560);

    Label6 = caption(QStringLiteral("Label6"), QStringLiteral("Transmission"), 120, 1920, false);
    txtTransmission = hidden(QStringLiteral("txtTransmission"));
    cmbTransmission =
        Combo(f, QStringLiteral("cmbTransmission"), {QStringLiteral("Manual"), QStringLiteral("Automatic")});
    cmbTransmission->setEditable(true);
    cmbTransmission->setEditText(QString());
    Place(cmbTransmission, 1500, 1920, 1335, 315);
    // "CO" and "Emission" with a small "2" in the gap.
    Label5 = caption(QStringLiteral("Label5"), QStringLiteral("CO    Emission"), 3000, 1920, false);
    Label23 = Label(f, QStringLiteral("2"), QStringLiteral("Label23"));
    MarkFont(Label23, false, 6);
    Place(Label23, 3000 + 255, 1920 + 135, 120, 210);
    txtCO2 = figure(QStringLiteral("txtCO2"), 3, 4380, 1920);

    Label8 = caption(QStringLiteral("Label8"), QStringLiteral("Type of fuel"), 120, 2280, false);
    txtFuelType = hidden(QStringLiteral("txtFuelType"));
    cmbFuelType =
        Combo(f, QStringLiteral("cmbFuelType"), {QStringLiteral("Petrol"), QStringLiteral("Diesel")});
    cmbFuelType->setEditable(true);
    cmbFuelType->setEditText(QString());
    Place(cmbFuelType, 1500, 2280, 1335, 315);

    cmdOK = Button(f, QStringLiteral("cmdOK"), QStringLiteral("Apply"));
    Place(cmdOK, 1800, 2760, 1095, 315);
    cmdCancel = Button(f, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
    Place(cmdCancel, 3240, 2760, 1095, 315);

    setFixedSize(Px(6030), Px(3285));
    // The plan window's face, for which the places were made.
    const frmVehicle* planWindow = frmVehicle::Existing();
    ApplyFonts(this, planWindow ? planWindow->font() : QApplication::font());
}

void frmVehicleLookup::Connect() {
    connect(cmbVehicleMake, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            LoadModels(cmbVehicleMake->itemData(index).toInt());
    });
    connect(cmbModel, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && cmbModel->itemData(index).toInt() >= 0)
            LoadVehicleTypes(cmbModel->itemData(index).toInt(), cmbVehicleMake->currentData().toInt());
    });
    connect(cmbVehicle, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 && cmbVehicle->itemData(index).toInt() > 0)
            LoadVehicleDetails(cmbVehicle->itemData(index).toInt());
    });
    for (QLineEdit* box : {txtEngineSize, txtMPG, txtCO2}) {
        ui::TakeNumbersOnly(box, false);
        connect(box, &QLineEdit::textChanged, box,
                [box] { StandardFunctions::ValidateNumericText(*box, false, QVariant(QString()), false); });
    }
    ui::OnLostFocus(txtEngineSize, [this] { modMain::BlankToZero(*txtEngineSize); });
    // Kept as typed: the Main tab and the figures take the decimals the list shows.
    ui::OnLostFocus(txtMPG, [this] { modMain::BlankToZero(*txtMPG); });
    ui::OnLostFocus(txtCO2, [this] { modMain::FormatWholeBox(*txtCO2); });
    connect(txtTransmission, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (text == QLatin1String("M"))
            txtTransmission->setText(QStringLiteral("Manual"));
        else if (text == QLatin1String("A"))
            txtTransmission->setText(QStringLiteral("Automatic"));
    });
    connect(cmbFuelType, &QComboBox::textActivated, this, [this](const QString& fuel) {
        if (!fuel.isEmpty())
            txtFuelType->setText(fuel);
    });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
}

bool frmVehicleLookup::StartMan() {
    VCAdata = VehicleData::Path();
    {
        const QSignalBlocker quietMakes(cmbVehicleMake);
        const QSignalBlocker quietModels(cmbModel);
        const QSignalBlocker quietTypes(cmbVehicle);
        cmbVehicleMake->clear();
        cmbModel->clear();
        cmbVehicle->clear();
        ClearFigures();
        for (QLineEdit* box : {txtEngineSize, txtMPG, txtCO2})
            box->setText(QStringLiteral("0"));
        txtFuelType->clear();
        cmbTransmission->setEditText(QString());
        cmbFuelType->setEditText(QString());
        try {
            VehicleData::CheckReadable(VCAdata);
            const std::vector<VehicleData::Make> makes = VehicleData::Makes(VCAdata);
            if (makes.empty())
                rt::Raise(rt::db::errDbItemNotFound, QStringLiteral("it holds no makes"));
            for (const auto& make : makes)
                cmbVehicleMake->addItem(make.name, make.id);
            cmbVehicleMake->setCurrentIndex(-1);
        } catch (const rt::RuntimeError& e) {
            cmbVehicleMake->clear();
            if (e.Number() == rt::db::errDbFileNotFound)
                MsgBox(
                    QStringLiteral("Could not find the vca_data.mdb database. Please make sure it is in the "
                                   "Database folder"),
                    Buttons::OKOnly, Icon::Exclamation, QStringLiteral("Unable to locate database"));
            else
                MsgBox(QStringLiteral("The vehicle data ") + QDir::toNativeSeparators(VCAdata) +
                           QStringLiteral(" is damaged or unreadable: ") + e.Description() +
                           QStringLiteral(".\nPlease replace it with a good copy."),
                       Buttons::OKOnly, Icon::Exclamation, QStringLiteral("Unable to read database"));
            // Nothing to choose from: the selector does not open.
            cmdCancel_Click();
            return false;
        }
    }
    try {
        ShowPlansCar();
    } catch (const rt::RuntimeError&) {
        // No plan in hand: the selector stays empty.
    }
    return true;
}

// The selector opens on the plan's own car, as far as the vehicle data know it; a plan without a car, or
// with a make the data do not hold, opens it empty. Another plan's car is never kept.
void frmVehicleLookup::ShowPlansCar() {
    const clsVehicle& car = ui::plan::Car();
    const int make = car.Manufacturer().isEmpty() ? -1 : cmbVehicleMake->findText(car.Manufacturer());
    if (make < 0)
        return;
    const QScopedValueRollback<bool> quiet(restoring_, true);
    cmbVehicleMake->setCurrentIndex(make);
    // The plan keeps the last 80 characters of "model type": a shorter one is whole and starts with its
    // model.
    const QString stored = car.MakeModel();
    const bool whole = rt::CharacterCount(stored) < kMakeModelLength;
    for (int model = 1; model < cmbModel->count(); ++model) {
        const QString name = cmbModel->itemText(model) + QLatin1Char(' ');
        if (!stored.startsWith(name) && whole)
            continue;
        cmbModel->setCurrentIndex(model);
        for (int type = 1; type < cmbVehicle->count(); ++type)
            if (rt::TrailingCharacters(name + cmbVehicle->itemText(type), kMakeModelLength) == stored) {
                cmbVehicle->setCurrentIndex(type);
                return;
            }
    }
    const QSignalBlocker quietModels(cmbModel);
    const QSignalBlocker quietTypes(cmbVehicle);
    cmbModel->setCurrentIndex(0);
    cmbVehicle->clear();
}

void frmVehicleLookup::ClearFigures() {
    txtEngineSize->clear();
    txtCO2->clear();
    txtMPG->clear();
    txtTransmission->clear();
}

void frmVehicleLookup::LoadModels(int32_t makeId) {
    try {
        const std::vector<VehicleData::Model> models = VehicleData::Models(VCAdata, makeId);
        const QSignalBlocker quietModels(cmbModel);
        const QSignalBlocker quietTypes(cmbVehicle);
        cmbModel->clear();
        cmbModel->addItem(QStringLiteral("SELECT MODEL"), 0);
        cmbModel->setCurrentIndex(0);
        cmbVehicle->clear();
        ClearFigures();
        txtFuelType->clear();
        cmbTransmission->setEditText(QString());
        cmbFuelType->setEditText(QString());
        for (const auto& model : models)
            cmbModel->addItem(model.name, model.order);
    } catch (const rt::RuntimeError& e) {
        ReportListFailure(e);
    }
}

void frmVehicleLookup::LoadVehicleTypes(int32_t modelOrder, int32_t makeId) {
    try {
        const std::vector<VehicleData::CarType> types = VehicleData::Types(VCAdata, makeId, modelOrder);
        const QSignalBlocker quiet(cmbVehicle);
        cmbVehicle->clear();
        cmbVehicle->addItem(QStringLiteral("SELECT TYPE"), 0);
        cmbVehicle->setCurrentIndex(0);
        ClearFigures();
        for (const auto& type : types)
            cmbVehicle->addItem(
                type.description + QStringLiteral(" (") + type.transmission + QStringLiteral(")"), type.id);
    } catch (const rt::RuntimeError& e) {
        ReportListFailure(e);
    }
}

void frmVehicleLookup::LoadVehicleDetails(int32_t vehicleId) {
    try {
        const std::optional<VehicleData::Figures> figures = VehicleData::FiguresOf(VCAdata, vehicleId);
        if (!figures)
            return;
        txtEngineSize->setText(figures->engineSize);
        txtCO2->setText(figures->co2);
        txtMPG->setText(figures->mpg ? rt::Format(*figures->mpg, QStringLiteral("##0.00")) : QString());
        txtFuelType->setText(figures->fuel);
        cmbFuelType->setEditText(figures->fuel);
        txtTransmission->setText(figures->transmission);
        cmbTransmission->setEditText(figures->transmission);
        if (!restoring_ && txtTransmission->text() == QLatin1String("Automatic") &&
            ui::plan::Customer().Disability())
            MsgBox(QStringLiteral(
                       "The employee can benefit from using the CO2 value from a manual car equivalent"),
                   Buttons::OKOnly, Icon::Information, QStringLiteral("Benefit"));
    } catch (const rt::RuntimeError& e) {
        ReportListFailure(e);
    }
}

void frmVehicleLookup::cmdOK_Click() {
    // Index 0 of the model and type lists is their "SELECT" prompt.
    if (cmbVehicleMake->currentIndex() < 0 || cmbModel->currentIndex() < 1 ||
        cmbVehicle->currentIndex() < 1) {
        MsgBox(QStringLiteral("Please choose the make, the model and the type of the car."), Buttons::OKOnly,
               Icon::Exclamation, QStringLiteral("Data Check"));
        return;
    }
    QStringList tooLong;
    try {
        tooLong = TooLongForThePlan(cmbVehicleMake->currentText(),
                                    cmbModel->currentText() + QStringLiteral(" ") + cmbVehicle->currentText(),
                                    cmbTransmission->currentText());
    } catch (const rt::RuntimeError& e) {
        // Without the plan file's columns nothing is known to fit: nothing is taken.
        ReportListFailure(e);
        return;
    }
    if (!tooLong.isEmpty()) {
        MsgBox(QStringLiteral("This car cannot be kept in a plan:\n") + tooLong.join(QLatin1Char('\n')),
               Buttons::OKOnly, Icon::Exclamation, QStringLiteral("Data Check"));
        return;
    }
    frmVehicle& w = frmVehicle::Instance();
    QStringList faults;
    try {
        clsVehicle& car = ui::plan::Car();
        w.chkCC->setChecked(false);
        w.ChkCo2->setChecked(false);

        const QString make = cmbVehicleMake->currentText();
        if (!make.isEmpty()) {
            w.txtModel->setText(make);
            car.setManufacturer(make);
        }
        const QString modelAndType =
            cmbModel->currentText() + QStringLiteral(" ") + cmbVehicle->currentText();
        w.txtVehicle->setText(modelAndType);
        car.setMakeModel(rt::TrailingCharacters(modelAndType, kMakeModelLength));

        SetComboText(w.cmbTransmission, cmbTransmission->currentText());
        if (!w.cmbTransmission->currentText().isEmpty())
            car.setTransmission(w.cmbTransmission->currentText());

        const double engine = rt::ParseNumber(txtEngineSize->text());
        if (engine > 0 && engine < 100) {
            Colour(Label4, true);
            w.txtCubicCapacity->clear();
            faults << QStringLiteral("The engine size cannot be less than 100cc");
        } else {
            w.txtCubicCapacity->setText(txtEngineSize->text());
            modMain::FormatWholeBox(*w.txtCubicCapacity);
            if (!txtEngineSize->text().isEmpty())
                car.setCubicCapacity(rt::CInt(engine));
            Colour(Label4, false);
        }

        if (!txtFuelType->text().isEmpty()) {
            frmVehicle::ClearOptions({w.optFuel[1], w.optFuel[2]});
            const QString fuel = cmbFuelType->currentText();
            const bool petrol = fuel == QLatin1String("Petrol") || fuel == QLatin1String("petrol");
            w.optFuel[petrol ? 1 : 2]->setChecked(true);
            car.setFuel(petrol ? QStringLiteral("Petrol") : QStringLiteral("Diesel"));
        }

        const double mpg = rt::ParseNumber(txtMPG->text());
        if (mpg > 200) {
            Colour(Label7, true);
            faults << QStringLiteral("The MPG value cannot exceed 200 ");
            w.txtMPG->clear();
        } else {
            w.txtMPG->setText(txtMPG->text());
            if (!w.txtMPG->text().isEmpty())
                car.setMPG(rt::CSng(mpg));
            Colour(Label7, false);
        }

        const double co2 = rt::ParseNumber(txtCO2->text());
        const bool co2Refused = co2 > 700;
        Colour(Label5, co2Refused);
        Colour(Label23, co2Refused);
        if (co2Refused) {
            faults << QStringLiteral("The Co2 value cannot exceed 700 g/km");
            w.txtCo2->clear();
        } else {
            w.txtCo2->setText(txtCO2->text());
        }
    } catch (const rt::RuntimeError&) {
        MsgBox(
            QStringLiteral("You have not completed the mandatory boxes you can enter a zero for each of the "
                           "mandatory boxes if required."),
            Buttons::OKOnly, Icon::Exclamation, QStringLiteral("Data Check"));
        return;
    }
    if (faults.isEmpty()) {
        hide();
        return;
    }
    MsgBox(QStringLiteral("Please check the following data entry faults:") + QStringLiteral("\n") +
               faults.join(QLatin1Char('\n')),
           Buttons::OKOnly, Icon::Exclamation, QStringLiteral("Data Check"));
}

void frmVehicleLookup::reject() {
    cmdCancel_Click();
}

void frmVehicleLookup::cmdCancel_Click() {
    hide();
    deleteLater();
    if (theSelector == this)
        theSelector = nullptr;
}

// The Main tab's "Select..." button opens the selector.
void frmVehicle::ConnectCarSelector() {
    connect(cmdModel, &QPushButton::clicked, this, [] {
        frmVehicleLookup& selector = frmVehicleLookup::Instance();
        if (selector.StartMan())
            ui::RunModal(selector);
    });
}

#include "runtime/app/AppInfo.h"
#include "runtime/db/Database.h"
#include "tests/support/RawDatabase.h"
#include "tests/ui/PlanTabFixture.h"
#include "tests/ui/Screenshot.h"
#include "ui/common/ModalRunner.h"
#include "ui/plan/frmVehicleLookup.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

const QString kLongType = QStringLiteral("1.6 TD Executive Long Wheelbase Panoramic Roof Estate With An "
                                         "Unusually Long Derivative Text");

class CarSelectorTest : public plantest::PlanTabFixture {
protected:
    void SetUp() override {
        PlanTabFixture::SetUp();
        // The awkward rows: an apostrophe in a make, model orders that restart per make, sizes either side
        // of each limit, fuel texts in three cases, a type without a CO2 figure.
        auto db = rt::db::Database::Create(VehicleData(), QString());
        db->ExecuteScript(QStringLiteral(R"(
CREATE TABLE Manufacturers (ManufacturerID INTEGER PRIMARY KEY, Manufacturer TEXT(100));
CREATE TABLE Models (ModelID INTEGER PRIMARY KEY, ManufacturerID LONG, Model TEXT(100), ModelOrder LONG);
CREATE TABLE Vehicles (VehicleID INTEGER PRIMARY KEY, ModelID LONG, Description TEXT(255),
  Transmission TEXT(20), EngineCapacity LONG, CO2 LONG, ImperialCombined DOUBLE, FuelType TEXT(20));
INSERT INTO Manufacturers VALUES (1, 'O''Reilly Cars'), (2, 'Beck');
INSERT INTO Models VALUES (1, 1, 'Zest', 1), (2, 1, 'Argo', 2), (3, 2, 'Argo', 1);
INSERT INTO Vehicles VALUES
  (1, 1, 'Tiny', 'Manual', 99, 100, 201, 'Petrol'),
  (2, 1, 'Edge', 'Automatic', 100, 700, 200, 'petrol'),
  (3, 1, 'Nil', 'M', 0, 701, 45.6, 'PETROL'),
  (4, 2, ')") + kLongType +
                          QStringLiteral(R"(', 'Manual', 1598, NULL, 50.25, 'Diesel'),
  (5, 3, 'Beck One', 'A', 1995, 150, 48.7, 'Diesel'),
  (6, 1, 'Odd', 'cvt', 1400, 130, 50, 'Petrol');
)"));
        db->Close();
        rt::db::Database::ReleaseFile(VehicleData());
        w->SSTab1->setCurrentIndex(pwtMain);
    }
    void TearDown() override {
        if (frmVehicleLookup* s = frmVehicleLookup::Existing())
            delete s;
        rt::db::Database::ReleaseFile(VehicleData());
        PlanTabFixture::TearDown();
    }

    QString VehicleData() const { return QFileInfo(gDatabasePath).absoluteDir().filePath("vca_data.mdb"); }
    void WriteVehicleData(const QByteArray& bytes) const {
        QFile file(VehicleData());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QStringList Items(QComboBox* list) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        return items;
    }
    // Opens the selector with the Main tab's button, as the user does.
    frmVehicleLookup& Open() {
        Click(w->cmdModel);
        frmVehicleLookup* s = frmVehicleLookup::Existing();
        EXPECT_TRUE(s && s->isVisible());
        return *s;
    }
    // Make, model and type picked in turn.
    static void Pick(frmVehicleLookup& s, const QString& make, const QString& model, const QString& type) {
        ASSERT_TRUE(Choose(s.cmbVehicleMake, make));
        ASSERT_TRUE(Choose(s.cmbModel, model));
        ASSERT_TRUE(Choose(s.cmbVehicle, type));
    }
    static bool Red(QLabel* label) { return label->palette().color(QPalette::WindowText) == QColor(Qt::red); }

    ui::NonBlockingModalRunner modal;
};

TEST_F(CarSelectorTest, ApostropheMakeListsItsModelsAndAPetrolTypeCopiesIntoTheMainTabAndTheCar) {
    frmVehicleLookup& s = Open();
    EXPECT_EQ(s.windowTitle(), QStringLiteral("3-Step Car Selector"));
    EXPECT_EQ(Items(s.cmbVehicleMake), QStringList({"Beck", "O'Reilly Cars"}));

    ASSERT_TRUE(Choose(s.cmbVehicleMake, QStringLiteral("O'Reilly Cars")));
    EXPECT_EQ(Items(s.cmbModel), QStringList({"SELECT MODEL", "Argo", "Zest"}));
    EXPECT_EQ(s.cmbModel->currentText(), QStringLiteral("SELECT MODEL"));
    EXPECT_EQ(s.cmbModel->itemData(1).toInt(), 2);
    ASSERT_TRUE(Choose(s.cmbModel, QStringLiteral("Zest")));
    // Model order 1 of this make only, not Beck's model 1; a lower-case transmission shown as stored.
    EXPECT_EQ(Items(s.cmbVehicle),
              QStringList({"SELECT TYPE", "Edge (Automatic)", "Nil (Manual)", "Odd (cvt)", "Tiny (Manual)"}));
    ASSERT_TRUE(Choose(s.cmbVehicle, QStringLiteral("Edge (Automatic)")));
    EXPECT_EQ(s.txtEngineSize->text(), QStringLiteral("100"));
    EXPECT_EQ(s.txtMPG->text(), QStringLiteral("200.00"));
    EXPECT_EQ(s.txtCO2->text(), QStringLiteral("700"));
    EXPECT_EQ(s.cmbTransmission->currentText(), QStringLiteral("Automatic"));
    EXPECT_EQ(s.cmbFuelType->currentText(), QStringLiteral("petrol"));
    EXPECT_TRUE(boxes.Calls.empty()); // no disability, no "Benefit" box

    w->chkCC->setChecked(true);
    Click(s.cmdOK);
    EXPECT_TRUE(boxes.Calls.empty()) << boxes.Calls.front().prompt.toStdString();
    EXPECT_FALSE(s.isVisible());
    EXPECT_FALSE(w->chkCC->isChecked());
    EXPECT_EQ(w->txtModel->text(), QStringLiteral("O'Reilly Cars"));
    EXPECT_EQ(w->txtVehicle->text(), QStringLiteral("Zest Edge (Automatic)"));
    EXPECT_EQ(w->cmbTransmission->currentText(), QStringLiteral("Automatic"));
    EXPECT_EQ(w->txtCubicCapacity->text(), QStringLiteral("100"));
    EXPECT_TRUE(w->optFuel[1]->isChecked());
    EXPECT_FALSE(w->optFuel[2]->isChecked());
    EXPECT_EQ(w->txtMPG->text(), QStringLiteral("200.00")); // longer than a user may type there
    EXPECT_EQ(w->txtCo2->text(), QStringLiteral("700"));
    EXPECT_EQ(Car().Manufacturer(), QStringLiteral("O'Reilly Cars"));
    EXPECT_EQ(Car().MakeModel(), QStringLiteral("Zest Edge (Automatic)"));
    EXPECT_EQ(Car().Transmission(), QStringLiteral("Automatic"));
    EXPECT_EQ(Car().CubicCapacity(), 100);
    EXPECT_EQ(Car().Fuel(), QStringLiteral("Petrol"));
    EXPECT_FLOAT_EQ(Car().MPG(), 200.0f);

    // Opened again after Apply: the last choice stays, the makes are listed once.
    Open();
    EXPECT_EQ(Items(s.cmbVehicleMake), QStringList({"Beck", "O'Reilly Cars"}));
    EXPECT_EQ(s.cmbVehicle->count(), 5);
    EXPECT_EQ(s.txtEngineSize->text(), QStringLiteral("100"));
}

TEST_F(CarSelectorTest, FiguresOutsideTheLimitsAreListedInOneBoxAndLeaveTheirBoxesEmpty) {
    frmVehicleLookup& s = Open();
    w->txtCubicCapacity->setText(QStringLiteral("1,598"));
    w->txtMPG->setText(QStringLiteral("40"));
    Pick(s, QStringLiteral("O'Reilly Cars"), QStringLiteral("Zest"), QStringLiteral("Tiny (Manual)"));
    Click(s.cmdOK);
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].prompt, QStringLiteral("Please check the following data entry faults:\n"
                                                    "The engine size cannot be less than 100cc\n"
                                                    "The MPG value cannot exceed 200 "));
    EXPECT_EQ(boxes.Calls[0].title, QStringLiteral("Data Check"));
    EXPECT_EQ(boxes.Calls[0].icon, rt::ui::Icon::Exclamation);
    EXPECT_TRUE(s.isVisible());
    EXPECT_EQ(w->txtCubicCapacity->text(), QString());
    EXPECT_EQ(w->txtMPG->text(), QString());
    EXPECT_EQ(w->txtCo2->text(), QStringLiteral("100"));
    EXPECT_TRUE(Red(s.Label4));
    EXPECT_TRUE(Red(s.Label7));
    EXPECT_FALSE(Red(s.Label5));

    // 0 cc is taken, 701 g/km is not; "PETROL" counts as diesel.
    boxes.Calls.clear();
    ASSERT_TRUE(Choose(s.cmbVehicle, QStringLiteral("Nil (Manual)")));
    Click(s.cmdOK);
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].prompt,
              QStringLiteral(
                  "Please check the following data entry faults:\nThe Co2 value cannot exceed 700 g/km"));
    EXPECT_EQ(w->txtCubicCapacity->text(), QStringLiteral("0"));
    EXPECT_EQ(w->txtMPG->text(), QStringLiteral("45.60"));
    EXPECT_EQ(w->txtCo2->text(), QString());
    EXPECT_TRUE(w->optFuel[2]->isChecked());
    EXPECT_EQ(Car().Fuel(), QStringLiteral("Diesel"));
    EXPECT_FALSE(Red(s.Label4));
    EXPECT_TRUE(Red(s.Label5));
    EXPECT_TRUE(Red(s.Label23));
}

// The model and type text goes whole into the Main tab and as its last 80 characters into the car; a
// type without a CO2 figure stops Apply at the CO2 step with the mandatory-boxes message.
TEST_F(CarSelectorTest, LongTypeTextAndAnEmptyFigure) {
    frmVehicleLookup& s = Open();
    Pick(s, QStringLiteral("O'Reilly Cars"), QStringLiteral("Argo"), kLongType + QStringLiteral(" (Manual)"));
    EXPECT_EQ(s.txtCO2->text(), QString());
    EXPECT_EQ(s.txtMPG->text(), QStringLiteral("50.25"));
    Click(s.cmdOK);
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].prompt,
              QStringLiteral("You have not completed the mandatory boxes you can enter a "
                             "zero for each of the mandatory boxes if required."));
    EXPECT_EQ(boxes.Calls[0].title, QStringLiteral("Data Check"));
    EXPECT_TRUE(s.isVisible());
    const QString whole = QStringLiteral("Argo ") + kLongType + QStringLiteral(" (Manual)");
    ASSERT_GT(whole.size(), 80);
    EXPECT_EQ(w->txtVehicle->text(), whole);
    EXPECT_EQ(Car().MakeModel(), whole.right(80));
    EXPECT_EQ(Car().Fuel(), QStringLiteral("Diesel"));

    boxes.Calls.clear();
    Type(s.txtCO2, QString());
    EXPECT_EQ(s.txtCO2->text(), QString());
    Leave(s.txtCO2);
    EXPECT_EQ(s.txtCO2->text(), QStringLiteral("0"));
    // The MPG keeps the decimals typed, as the list shows them, into the Main tab and the car.
    Type(s.txtMPG, QStringLiteral("45.6"));
    Leave(s.txtMPG);
    EXPECT_EQ(s.txtMPG->text(), QStringLiteral("45.6"));
    Click(s.cmdOK);
    EXPECT_TRUE(boxes.Calls.empty());
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(w->txtMPG->text(), QStringLiteral("45.6"));
    EXPECT_FLOAT_EQ(Car().MPG(), 45.6f);
}

TEST_F(CarSelectorTest, ListsFollowTheChosenMakeAndModel) {
    frmVehicleLookup& s = Open();
    Pick(s, QStringLiteral("Beck"), QStringLiteral("Argo"), QStringLiteral("Beck One (Automatic)"));
    EXPECT_EQ(Items(s.cmbVehicle), QStringList({"SELECT TYPE", "Beck One (Automatic)"}));
    EXPECT_EQ(s.txtEngineSize->text(), QStringLiteral("1995"));

    // "SELECT TYPE" does nothing; "SELECT MODEL" runs the type query for model order 0, which finds none.
    ASSERT_TRUE(Choose(s.cmbVehicle, QStringLiteral("SELECT TYPE")));
    EXPECT_EQ(s.txtEngineSize->text(), QStringLiteral("1995"));
    ASSERT_TRUE(Choose(s.cmbModel, QStringLiteral("SELECT MODEL")));
    EXPECT_EQ(Items(s.cmbVehicle), QStringList({"SELECT TYPE"}));
    EXPECT_EQ(s.txtEngineSize->text(), QString());

    // A new make empties the lists and every detail.
    ASSERT_TRUE(Choose(s.cmbModel, QStringLiteral("Argo")));
    ASSERT_TRUE(Choose(s.cmbVehicle, QStringLiteral("Beck One (Automatic)")));
    ASSERT_TRUE(Choose(s.cmbVehicleMake, QStringLiteral("O'Reilly Cars")));
    EXPECT_EQ(s.cmbVehicle->count(), 0);
    EXPECT_EQ(s.cmbFuelType->currentText(), QString());
    EXPECT_EQ(s.cmbTransmission->currentText(), QString());
    EXPECT_EQ(s.txtFuelType->text(), QString());
    EXPECT_TRUE(boxes.Calls.empty());
}

TEST_F(CarSelectorTest, AnAutomaticForADisabledEmployeeSuggestsTheManualCo2) {
    gPlanner->Customer().setDisability(true);
    frmVehicleLookup& s = Open();
    Pick(s, QStringLiteral("O'Reilly Cars"), QStringLiteral("Zest"), QStringLiteral("Tiny (Manual)"));
    EXPECT_TRUE(boxes.Calls.empty());
    ASSERT_TRUE(Choose(s.cmbVehicle, QStringLiteral("Edge (Automatic)")));
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(
        boxes.Calls[0].prompt,
        QStringLiteral("The employee can benefit from using the CO2 value from a manual car equivalent"));
    EXPECT_EQ(boxes.Calls[0].title, QStringLiteral("Benefit"));
    EXPECT_EQ(boxes.Calls[0].icon, rt::ui::Icon::Information);
}

// Vehicle data that is missing, damaged or not the vehicle data is named for what it is and where it is,
// and no selector opens to show empty lists.
TEST_F(CarSelectorTest, MissingOrDamagedVehicleDataIsNamedAndNoSelectorOpens) {
    QFile good(VehicleData());
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QByteArray sound = good.readAll();
    good.close();
    ASSERT_GT(sound.size(), 8192);
    QByteArray noise(4096, '\0');
    quint32 seed = 12345;
    for (char& c : noise) {
        seed = seed * 1103515245u + 12345u; // a fixed sequence: the same bytes each run
        c = char(seed >> 24);
    }
    const auto databaseWith = [this](const char* script) {
        auto db = rt::db::Database::Create(VehicleData(), QString());
        db->ExecuteScript(QString::fromLatin1(script));
        db->Close();
    };
    // What another program may put in the file: it is opened with none of SQLite's guards.
    const auto colleaguesFile = [this](const std::string& script) {
        ASSERT_EQ(
            test_support::RunRaw(VehicleData(), QByteArray(),
                                 ("CREATE TABLE Models (ModelID INTEGER PRIMARY KEY, ManufacturerID LONG, "
                                  "Model TEXT(100), ModelOrder LONG);"
                                  "CREATE TABLE Vehicles (VehicleID INTEGER PRIMARY KEY, ModelID LONG, "
                                  "Description TEXT(255));" +
                                  script)
                                     .c_str()),
            QString());
    };
    const std::string makes = "CREATE TABLE Manufacturers (ManufacturerID INTEGER PRIMARY KEY, Manufacturer "
                              "TEXT(100)); INSERT INTO Manufacturers VALUES (1, 'Beck');";
    const QString damaged =
        QStringLiteral("The vehicle data ") + VehicleData() + QStringLiteral(" is damaged or unreadable: ");
    struct Row {
        const char* what;
        std::function<void()> make; // writes the file (gone before)
        QString says;               // the box's text, or its start before the reason
        const char* reason;         // the reason's text, or null where says is the whole text
    };
    const Row rows[] = {
        {"missing", [] {},
         QStringLiteral(
             "Could not find the vca_data.mdb database. Please make sure it is in the Database folder"),
         nullptr},
        {"random bytes", [&] { WriteVehicleData(noise); }, damaged, "Unrecognized database format"},
        {"cut off half way", [&] { WriteVehicleData(sound.left(sound.size() / 2 + 100)); }, damaged, ""},
        {"another database",
         [&] { databaseWith("CREATE TABLE Plans (ID INTEGER PRIMARY KEY, Name TEXT(50));"); }, damaged,
         "it has no table Manufacturers, Models, Vehicles"},
        {"makes alone",
         [&] {
             databaseWith(
                 "CREATE TABLE Manufacturers (ManufacturerID INTEGER PRIMARY KEY, Manufacturer TEXT(100));"
                 "INSERT INTO Manufacturers VALUES (1, 'Beck');");
         },
         damaged, "it has no table Models, Vehicles"},
        {"no makes",
         [&] {
             databaseWith(
                 "CREATE TABLE Manufacturers (ManufacturerID INTEGER PRIMARY KEY, Manufacturer TEXT(100));"
                 "CREATE TABLE Models (ModelID INTEGER PRIMARY KEY, ManufacturerID LONG, Model TEXT(100), "
                 "ModelOrder LONG);"
                 "CREATE TABLE Vehicles (VehicleID INTEGER PRIMARY KEY, ModelID LONG, Description "
                 "TEXT(255));");
         },
         damaged, "it holds no makes"},
        {"a trigger",
         [&] {
             colleaguesFile(makes + "CREATE TRIGGER colleague AFTER INSERT ON Models BEGIN DELETE FROM "
                                    "Manufacturers; END;");
         },
         damaged, "holds a trigger, \"colleague\", which Torvane never puts in a database"},
        {"a view in place of a table",
         [&] {
             colleaguesFile("CREATE VIEW Manufacturers AS SELECT 1 AS ManufacturerID, "
                            "hex(fts3_tokenizer('simple')) AS Manufacturer;");
         },
         damaged, "holds a view, \"Manufacturers\""},
        {"a rewritten schema",
         [&] {
             colleaguesFile(makes + "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = 'CREATE "
                                    "TABLE Manufacturers AS SELECT 1' WHERE name = 'Manufacturers';");
         },
         damaged, "malformed database schema"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        rt::db::Database::ReleaseFile(VehicleData());
        QFile::remove(VehicleData());
        r.make();
        rt::db::Database::ReleaseFile(VehicleData());
        boxes.Calls.clear();
        modal.Shown.clear();
        Click(w->cmdModel);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_EQ(boxes.Calls.size(), 1u);
        const QString prompt = boxes.Calls[0].prompt;
        if (r.reason) {
            EXPECT_TRUE(prompt.startsWith(r.says)) << prompt.toStdString();
            EXPECT_TRUE(prompt.contains(QString::fromLatin1(r.reason))) << prompt.toStdString();
            EXPECT_FALSE(prompt.contains(QStringLiteral("Could not find"))) << prompt.toStdString();
            EXPECT_EQ(boxes.Calls[0].title, QStringLiteral("Unable to read database"));
        } else {
            EXPECT_EQ(prompt, r.says);
            EXPECT_EQ(boxes.Calls[0].title, QStringLiteral("Unable to locate database"));
        }
        EXPECT_EQ(boxes.Calls[0].icon, rt::ui::Icon::Exclamation);
        EXPECT_TRUE(modal.Shown.isEmpty());
        EXPECT_EQ(frmVehicleLookup::Existing(), nullptr);
    }
}

// A choice with a text longer than the plan's column would leave a plan that no save can store: it is
// refused whole, with the reason, and nothing is copied. Up to the columns' widths it is kept and saved.
TEST_F(CarSelectorTest, ATextLongerThanThePlanKeepsIsRefused) {
    const QString make255(255, QLatin1Char('K'));
    const QString make256(256, QLatin1Char('L'));
    const QString type244(244, QLatin1Char('t')); // "M " + type + " (Manual)": 255
    const QString type245(245, QLatin1Char('u')); // 256
    const QString gearbox51 = QStringLiteral("Continuously variable, seven steps, paddles shifted"); // 51
    ASSERT_EQ(gearbox51.size(), 51);
    // Counted as the user sees them: 37 letters of two UTF-16 units each (U+1D40B) and 182 of one, 256
    // units in all, of which a plan keeps 255: the 37 and 181 more.
    const QString make219 =
        QString::fromUtf8("\xF0\x9D\x90\x8B").repeated(37) + QString(182, QLatin1Char('L'));
    ASSERT_EQ(make219.size(), 256);
    // 40 letters each with a combining accent (two units) and 165 plain: "M " + type + " (Manual)" is 256
    // units, 216 characters; the first 255 units end before the ")", 215 characters.
    const QString accented = QStringLiteral("e\u0301").repeated(40) + QString(165, QLatin1Char('u'));
    {
        auto db = rt::db::Database::Open(VehicleData(), QString());
        // Vehicle data of wider columns than the sample's, holding a make and a gearbox a plan's cannot: a
        // text is read no longer than its column.
        db->ExecuteScript(QStringLiteral(R"(
CREATE TABLE WideMakes (ManufacturerID INTEGER PRIMARY KEY, Manufacturer TEXT(300));
INSERT INTO WideMakes SELECT * FROM Manufacturers;
DROP TABLE Manufacturers;
ALTER TABLE WideMakes RENAME TO Manufacturers;
CREATE TABLE WideVehicles (VehicleID INTEGER PRIMARY KEY, ModelID LONG, Description TEXT(255),
  Transmission TEXT(60), EngineCapacity LONG, CO2 LONG, ImperialCombined DOUBLE, FuelType TEXT(20));
INSERT INTO WideVehicles SELECT * FROM Vehicles;
DROP TABLE Vehicles;
ALTER TABLE WideVehicles RENAME TO Vehicles;)"));
        db->Execute(QStringLiteral("INSERT INTO Manufacturers VALUES (3, ?), (4, ?), (5, ?)"),
                    {make255, make256, make219});
        db->ExecuteScript(
            QStringLiteral("INSERT INTO Models VALUES (4, 3, 'M', 1), (5, 4, 'M', 1), (6, 5, 'M', 1);"
                           "INSERT INTO Vehicles VALUES (11, 6, 'T', 'Manual', 1400, 130, 50, 'Petrol');"));
        db->Execute(
            QStringLiteral("INSERT INTO Vehicles VALUES (12, 4, ?, 'Manual', 1400, 130, 50, 'Petrol')"),
            {accented});
        db->Execute(
            QStringLiteral("INSERT INTO Vehicles VALUES (7, 4, ?, 'Manual', 1400, 130, 50, 'Petrol'), "
                           "(8, 4, ?, 'Manual', 1400, 130, 50, 'Petrol'), "
                           "(9, 4, 'Slow', ?, 1400, 130, 50, 'Petrol'), "
                           "(10, 5, 'T', 'Manual', 1400, 130, 50, 'Petrol')"),
            {type244, type245, gearbox51});
        db->Close();
        rt::db::Database::ReleaseFile(VehicleData());
    }
    struct Row {
        QString make, type;
        QString refusal; // the box's line, or empty: kept
    };
    const Row rows[] = {
        {make256, QStringLiteral("T (Manual)"),
         QStringLiteral("The make has 256 characters; a plan keeps at most 255.")},
        {make255, type245 + QStringLiteral(" (Manual)"),
         QStringLiteral("The model and type has 256 characters; a plan keeps at most 255.")},
        {make219, QStringLiteral("T (Manual)"),
         QStringLiteral("The make has 219 characters; a plan keeps at most 218.")},
        {make255, accented + QStringLiteral(" (Manual)"),
         QStringLiteral("The model and type has 216 characters; a plan keeps at most 215.")},
        {make255, QStringLiteral("Slow (") + gearbox51 + QLatin1Char(')'),
         QStringLiteral("The transmission has 51 characters; a plan keeps at most 50.")},
        {make255, type244 + QStringLiteral(" (Manual)"), QString()},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.refusal.isEmpty() ? "kept" : r.refusal.toStdString());
        frmVehicleLookup& s = Open();
        Pick(s, r.make, QStringLiteral("M"), r.type);
        boxes.Calls.clear();
        Click(s.cmdOK);
        if (!r.refusal.isEmpty()) {
            ASSERT_EQ(boxes.Calls.size(), 1u);
            EXPECT_EQ(boxes.Calls[0].prompt,
                      QStringLiteral("This car cannot be kept in a plan:\n") + r.refusal);
            EXPECT_EQ(boxes.Calls[0].title, QStringLiteral("Data Check"));
            EXPECT_TRUE(s.isVisible());
            EXPECT_EQ(w->txtModel->text(), QString());
            EXPECT_EQ(w->txtVehicle->text(), QString());
            EXPECT_EQ(Car().Manufacturer(), QString());
            EXPECT_EQ(Car().Transmission(), QString());
            Click(s.cmdCancel);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else {
            EXPECT_TRUE(boxes.Calls.empty()) << boxes.Calls.front().prompt.toStdString();
            EXPECT_EQ(Car().Manufacturer(), make255);
            EXPECT_EQ(w->txtVehicle->text().size(), 255);
            EXPECT_TRUE(gPlanner->SaveEntirePlan());
            EXPECT_TRUE(boxes.Calls.empty()) << boxes.Calls.front().prompt.toStdString();
        }
    }
}

// A make stored longer than its column is listed as the column holds it, and its models and types are
// listed all the same; the car chosen is kept and the selector opens on it again.
TEST_F(CarSelectorTest, AMakeStoredLongerThanItsColumnListsItsModels) {
    const QString listed(100, QLatin1Char('W'));
    {
        auto db = rt::db::Database::Open(VehicleData(), QString());
        db->Execute(QStringLiteral("INSERT INTO Manufacturers VALUES (3, ?)"),
                    {listed + QStringLiteral("xy")});
        db->ExecuteScript(QStringLiteral("INSERT INTO Models VALUES (4, 3, 'Wide', 1);"
                                         "INSERT INTO Vehicles VALUES (7, 4, 'Wide One', 'M', 1400, 130, 50, "
                                         "'Petrol');"));
        db->Close();
        rt::db::Database::ReleaseFile(VehicleData());
    }
    frmVehicleLookup& s = Open();
    EXPECT_EQ(Items(s.cmbVehicleMake), QStringList({"Beck", "O'Reilly Cars", listed}));
    ASSERT_TRUE(Choose(s.cmbVehicleMake, listed));
    EXPECT_EQ(Items(s.cmbModel), QStringList({"SELECT MODEL", "Wide"}));
    ASSERT_TRUE(Choose(s.cmbModel, QStringLiteral("Wide")));
    EXPECT_EQ(Items(s.cmbVehicle), QStringList({"SELECT TYPE", "Wide One (Manual)"}));
    ASSERT_TRUE(Choose(s.cmbVehicle, QStringLiteral("Wide One (Manual)")));
    EXPECT_EQ(s.txtEngineSize->text(), QStringLiteral("1400"));
    Click(s.cmdOK);
    EXPECT_TRUE(boxes.Calls.empty()) << boxes.Calls.front().prompt.toStdString();
    EXPECT_EQ(Car().Manufacturer(), listed);
    EXPECT_EQ(Car().MakeModel(), QStringLiteral("Wide Wide One (Manual)"));

    Open();
    EXPECT_EQ(s.cmbVehicleMake->currentText(), listed);
    EXPECT_EQ(s.cmbModel->currentText(), QStringLiteral("Wide"));
    EXPECT_EQ(s.cmbVehicle->currentText(), QStringLiteral("Wide One (Manual)"));
}

// The plan keeps the last 80 characters of "model type", cut between characters as the user sees them:
// here "Argo " (five) goes and the type's text (81 characters) stays whole, though the cut by UTF-16 units
// would fall inside its first character. Saved and the plan opened again, it reads as it was kept, and
// the selector opens on that type.
TEST_F(CarSelectorTest, TheKeptModelAndTypeIsCutBetweenCharacters) {
    const struct {
        const char* what;
        QString first; // the type's first character
    } rows[] = {
        {"a character beyond the basic plane", QString::fromUtf8("\xF0\x9F\x98\x80")}, // U+1F600
        {"a letter and its combining accent", QStringLiteral("e\u0301")},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        const QString type = r.first + QString(70, QLatin1Char('q'));
        ASSERT_EQ((QStringLiteral("Argo ") + type + QStringLiteral(" (Manual)")).size(), 86);
        {
            auto db = rt::db::Database::Open(VehicleData(), QString());
            db->Execute(QStringLiteral("DELETE FROM Vehicles WHERE VehicleID = 9"));
            db->Execute(QStringLiteral("INSERT INTO Vehicles VALUES (9, 2, ?, 'M', 1400, 130, 50, 'Petrol')"),
                        {type});
            db->Close();
            rt::db::Database::ReleaseFile(VehicleData());
        }
        frmVehicleLookup& s = Open();
        Pick(s, QStringLiteral("O'Reilly Cars"), QStringLiteral("Argo"), type + QStringLiteral(" (Manual)"));
        Click(s.cmdOK);
        ASSERT_TRUE(boxes.Calls.empty()) << boxes.Calls.front().prompt.toStdString();
        const QString kept = type + QStringLiteral(" (Manual)");
        EXPECT_EQ(Car().MakeModel(), kept);
        ASSERT_TRUE(gPlanner->SaveEntirePlan());
        ASSERT_TRUE(ReopenPlan(gPlanner->Customer().ID()));
        EXPECT_EQ(Car().MakeModel(), kept);
        EXPECT_FALSE(Car().MakeModel().contains(QLatin1Char('?')));
        Open();
        EXPECT_EQ(s.cmbModel->currentText(), QStringLiteral("Argo"));
        EXPECT_EQ(s.cmbVehicle->currentText(), kept);
        EXPECT_TRUE(boxes.Calls.empty()) << boxes.Calls.front().prompt.toStdString();
        s.hide();
    }
}

// Cancel copies nothing and unloads: the next opening starts empty.
TEST_F(CarSelectorTest, CancelCopiesNothingAndStartsAfresh) {
    frmVehicleLookup& s = Open();
    Pick(s, QStringLiteral("O'Reilly Cars"), QStringLiteral("Zest"), QStringLiteral("Edge (Automatic)"));
    Click(s.cmdCancel);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w->txtModel->text(), QString());
    EXPECT_EQ(Car().Manufacturer(), QString());
    frmVehicleLookup& fresh = Open();
    EXPECT_EQ(fresh.cmbModel->count(), 0);
    EXPECT_EQ(fresh.txtEngineSize->text(), QStringLiteral("0"));

    // Escape (and the close box) cancel too.
    Pick(fresh, QStringLiteral("Beck"), QStringLiteral("Argo"), QStringLiteral("Beck One (Automatic)"));
    QTest::keyClick(&fresh, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmVehicleLookup::Existing(), nullptr);
    EXPECT_EQ(Car().Manufacturer(), QString());
}

// The selector opens on the plan's own car, never on the car of the plan before: empty for a plan without
// a car (or with a make the data do not hold), and on its make, model and type otherwise, with no box.
TEST_F(CarSelectorTest, TheSelectorOpensOnThePlansOwnCarOrEmpty) {
    frmVehicleLookup& s = Open();
    Pick(s, QStringLiteral("Beck"), QStringLiteral("Argo"), QStringLiteral("Beck One (Automatic)"));
    Click(s.cmdOK);
    ASSERT_FALSE(s.isVisible());
    ASSERT_EQ(Car().Manufacturer(), QStringLiteral("Beck"));

    const QString longType = kLongType + QStringLiteral(" (Manual)");
    const struct {
        const char* what;
        QString make, makeModel; // the plan's car
        QString model, type;     // shown; empty for none
        QString co2;
    } rows[] = {
        {"a plan without a car", QString(), QString(), QString(), QString(), QStringLiteral("0")},
        {"a make the data do not hold", QStringLiteral("Nowhere"),
         QStringLiteral("Argo Beck One (Automatic)"), QString(), QString(), QStringLiteral("0")},
        {"an automatic, for a disabled employee", QStringLiteral("O'Reilly Cars"),
         QStringLiteral("Zest Edge (Automatic)"), QStringLiteral("Zest"), QStringLiteral("Edge (Automatic)"),
         QStringLiteral("700")},
        {"a type kept by its last 80 characters", QStringLiteral("O'Reilly Cars"),
         (QStringLiteral("Argo ") + longType).right(80), QStringLiteral("Argo"), longType, QString()},
        {"a model the data no longer hold", QStringLiteral("Beck"),
         QStringLiteral("Gone Beck One (Automatic)"), QStringLiteral("SELECT MODEL"), QString(),
         QStringLiteral("0")},
    };
    gPlanner->Customer().setDisability(true);
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        Car().setManufacturer(r.make);
        Car().setMakeModel(r.makeModel);
        boxes.Calls.clear();
        Open();
        const bool known = !r.model.isEmpty();
        EXPECT_EQ(s.cmbVehicleMake->currentText(), known ? r.make : QString());
        EXPECT_EQ(s.cmbModel->currentText(), r.model);
        EXPECT_EQ(s.cmbVehicle->currentText(), r.type);
        if (r.type.isEmpty()) {
            EXPECT_EQ(s.txtEngineSize->text(), known ? QString() : QStringLiteral("0"));
        } else {
            EXPECT_EQ(s.txtCO2->text(), r.co2);
        }
        EXPECT_TRUE(boxes.Calls.empty()) << boxes.Calls.front().prompt.toStdString();
        s.hide();
    }
}

// Apply is refused, with a box and nothing copied, until a make, a model and a type are all chosen.
TEST_F(CarSelectorTest, ApplyIsRefusedUntilMakeModelAndTypeAreChosen) {
    Car().setMPG(33.0f);
    frmVehicleLookup& s = Open();
    const auto refused = [&](const char* step) {
        SCOPED_TRACE(step);
        boxes.Calls.clear();
        Click(s.cmdOK);
        ASSERT_EQ(boxes.Calls.size(), 1u);
        EXPECT_EQ(boxes.Calls[0].prompt,
                  QStringLiteral("Please choose the make, the model and the type of the car."));
        EXPECT_EQ(boxes.Calls[0].title, QStringLiteral("Data Check"));
        EXPECT_EQ(boxes.Calls[0].icon, rt::ui::Icon::Exclamation);
        EXPECT_TRUE(s.isVisible());
        EXPECT_EQ(Car().Manufacturer(), QString());
        EXPECT_EQ(Car().MakeModel(), QString());
        EXPECT_FLOAT_EQ(Car().MPG(), 33.0f);
        EXPECT_EQ(w->txtVehicle->text(), QString());
    };
    refused("nothing chosen");
    ASSERT_TRUE(Choose(s.cmbVehicleMake, QStringLiteral("Beck")));
    refused("a make");
    ASSERT_TRUE(Choose(s.cmbModel, QStringLiteral("Argo")));
    refused("a make and a model");
    ASSERT_TRUE(Choose(s.cmbVehicle, QStringLiteral("SELECT TYPE")));
    refused("the type's prompt");
    ASSERT_TRUE(Choose(s.cmbVehicle, QStringLiteral("Beck One (Automatic)")));
    boxes.Calls.clear();
    Click(s.cmdOK);
    EXPECT_TRUE(boxes.Calls.empty());
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(Car().Manufacturer(), QStringLiteral("Beck"));
    EXPECT_EQ(Car().MakeModel(), QStringLiteral("Argo Beck One (Automatic)"));
}

TEST_F(CarSelectorTest, Screenshot) {
    frmVehicleLookup& s = Open();
    Pick(s, QStringLiteral("O'Reilly Cars"), QStringLiteral("Zest"), QStringLiteral("Tiny (Manual)"));
    Click(s.cmdOK);
    test_support::Screenshot(s, QStringLiteral("car_selector"));
    EXPECT_EQ(boxes.Calls.size(), 1u);
    const QStringList cut = test_support::CutOffControls(s);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
}

} // namespace

// The vehicle data as the car selector reads it: where the file lies, the makes, a make's models, a
// model's types and a type's figures, from a small file with the awkward rows.

#include "PlanFixture.h"

#include "core/modMain.h"
#include "model/VehicleData.h"
#include "runtime/app/AppInfo.h"
#include "tests/support/RaisedError.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using modeltest::PlanFixture;
using test_support::RaisedError;

class VehicleDataTest : public PlanFixture {
protected:
    void SetUp() override {
        PlanFixture::SetUp();
        // An apostrophe in a make, a make whose key is beyond a Long, model numbers that restart per make, a
        // model without a number and one numbered beyond a Long, transmissions stored as words, letters and
        // in lower case, a type without CO2 or MPG figures, a type whose key is beyond a Long.
        Make(path, QStringLiteral(R"(
INSERT INTO Manufacturers VALUES (1, 'O''Reilly Cars'), (2, 'Beck'), (3, 'Gap'), (4294967297, 'Huge');
INSERT INTO Models VALUES (1, 1, 'Zest', 1), (2, 1, 'Argo', 2), (3, 2, 'Argo', 1), (4, 3, 'Blank', NULL),
  (5, 3, 'Cove', 1), (6, 3, 'Far', 4294967296);
INSERT INTO Vehicles VALUES
  (1, 1, 'Tiny', 'Manual', 999, 100, 60.125, 'Petrol'),
  (2, 1, 'Edge', 'A', 1600, 150, 45.6, 'petrol'),
  (3, 1, 'Edge', 'M', 1600, 140, 48, 'PETROL'),
  (4, 2, 'Long', 'Manual', 1598, NULL, NULL, 'Diesel'),
  (5, 3, 'Beck One', 'Automatic', 1995, 150, 48.7, 'Diesel'),
  (6, 1, 'Odd', 'cvt', 1400, 130, 50, 'Petrol'),
  (7, 5, 'Cove One', 'M', 1200, 110, 55, 'Petrol'),
  (4294967296, 5, 'Cove Far', 'M', 1200, 110, 55, 'Petrol');
)"));
    }
    void TearDown() override {
        rt::db::Database::ReleaseFile(path);
        PlanFixture::TearDown();
    }
    // A vehicle data file at file holding the rows given.
    static void Make(const QString& file, const QString& rows) {
        auto db = rt::db::Database::Create(file, QString());
        db->ExecuteScript(QStringLiteral(R"(
CREATE TABLE Manufacturers (ManufacturerID INTEGER PRIMARY KEY, Manufacturer TEXT(100));
CREATE TABLE Models (ModelID INTEGER PRIMARY KEY, ManufacturerID LONG, Model TEXT(100), ModelOrder LONG);
CREATE TABLE Vehicles (VehicleID INTEGER PRIMARY KEY, ModelID LONG, Description TEXT(255),
  Transmission TEXT(20), EngineCapacity LONG, CO2 LONG, ImperialCombined DOUBLE, FuelType TEXT(20));
)") + rows);
        db->Close();
        rt::db::Database::ReleaseFile(file);
    }

    // The makes' names as listed, and each one's key.
    static QStringList MakeNames(const QString& file, QList<int32_t>* keys = nullptr) {
        QStringList names;
        for (const auto& make : VehicleData::Makes(file)) {
            names << make.name;
            if (keys)
                keys->append(make.id);
        }
        return names;
    }

    const QString path = dir.filePath(QStringLiteral("vca_data.mdb"));
};

TEST_F(VehicleDataTest, TheFileLiesBesideThePlanDatabase) {
    rt::SetAppPathForTests(QStringLiteral("/opt/torvane"));
    const struct {
        const char* plan;
        const char* data;
    } rows[] = {
        {"/srv/plans/TVN.mdb", "/srv/plans/vca_data.mdb"},
        // Another name for the plan database never makes the plan database the vehicle data.
        {"/srv/plans/Clients 2012.mdb", "/srv/plans/vca_data.mdb"},
        {"/srv/tvn.mdb.d/tvn.mdb", "/srv/tvn.mdb.d/vca_data.mdb"},
        {"", "/opt/torvane/Databases/vca_data.mdb"},
    };
    for (const auto& r : rows) {
        gDatabasePath = QString::fromUtf8(r.plan);
        EXPECT_EQ(VehicleData::Path(), QString::fromUtf8(r.data)) << r.plan;
    }
}

TEST_F(VehicleDataTest, MakesModelsAndTypesInTheirOrder) {
    QList<int32_t> keys;
    EXPECT_EQ(MakeNames(path, &keys), (QStringList{"Beck", "Gap", "O'Reilly Cars"}));
    EXPECT_EQ(keys, (QList<int32_t>{2, 3, 1}));

    const struct {
        int32_t make;       // by its key
        const char* models; // name=number, by name
    } models[] = {
        {1, "Argo=2 Zest=1"},
        {2, "Argo=1"},
        {99, ""},
    };
    for (const auto& row : models) {
        QStringList got;
        for (const auto& m : VehicleData::Models(path, row.make))
            got << m.name + "=" + QString::number(m.order);
        EXPECT_EQ(got.join(' '), QString::fromUtf8(row.models)) << row.make;
    }

    const struct {
        int32_t make;
        int32_t order;
        const char* types; // key:description (transmission), by description and then stored transmission
    } types[] = {
        {1, 1, "2:Edge (Automatic) 3:Edge (Manual) 6:Odd (cvt) 1:Tiny (Manual)"},
        {1, 2, "4:Long (Manual)"},
        {2, 1, "5:Beck One (Automatic)"}, // Beck's model 1, not O'Reilly's
        {2, 2, ""},
    };
    for (const auto& row : types) {
        QStringList got;
        for (const auto& t : VehicleData::Types(path, row.make, row.order))
            got << QString::number(t.id) + ":" + t.description + " (" + t.transmission + ")";
        EXPECT_EQ(got.join(' '), QString::fromUtf8(row.types)) << row.make << " " << row.order;
    }
}

// A make stored longer than its column is listed as its first 100 characters, and its models and types
// are found by its key: two makes that read alike keep their own.
TEST_F(VehicleDataTest, AMakeStoredLongerThanItsColumnListsItsOwnModels) {
    const QString stem(100, QLatin1Char('W'));
    const QString wide = dir.filePath(QStringLiteral("wide.mdb"));
    Make(wide, QStringLiteral(R"(
INSERT INTO Manufacturers VALUES (7, '%1xy'), (8, '%1zz');
INSERT INTO Models VALUES (1, 7, 'Seven', 1), (2, 8, 'Eight', 1);
INSERT INTO Vehicles VALUES (1, 1, 'Seven One', 'M', 999, 100, 60, 'Petrol'),
  (2, 2, 'Eight One', 'A', 999, 100, 60, 'Petrol');
)")
                   .arg(stem));
    QList<int32_t> keys;
    EXPECT_EQ(MakeNames(wide, &keys), (QStringList{stem, stem}));
    EXPECT_EQ(keys, (QList<int32_t>{7, 8}));
    const struct {
        int32_t make;
        const char *model, *type;
    } rows[] = {{7, "Seven", "1:Seven One (Manual)"}, {8, "Eight", "2:Eight One (Automatic)"}};
    for (const auto& row : rows) {
        const auto models = VehicleData::Models(wide, row.make);
        ASSERT_EQ(models.size(), 1u) << row.make;
        EXPECT_EQ(models[0].name, QString::fromLatin1(row.model));
        QStringList got;
        for (const auto& t : VehicleData::Types(wide, row.make, models[0].order))
            got << QString::number(t.id) + ":" + t.description + " (" + t.transmission + ")";
        EXPECT_EQ(got, QStringList{QString::fromLatin1(row.type)}) << row.make;
    }
    rt::db::Database::ReleaseFile(wide);
}

TEST_F(VehicleDataTest, FiguresOfAType) {
    const struct {
        int32_t id;
        const char *engineSize, *co2;
        std::optional<double> mpg;
        const char *transmission, *fuel;
    } rows[] = {
        {1, "999", "100", 60.125, "Manual", "Petrol"}, {2, "1600", "150", 45.6, "Automatic", "petrol"},
        {3, "1600", "140", 48, "Manual", "PETROL"},    {4, "1598", "", std::nullopt, "Manual", "Diesel"},
        {6, "1400", "130", 50, "cvt", "Petrol"},
    };
    for (const auto& row : rows) {
        const auto figures = VehicleData::FiguresOf(path, row.id);
        ASSERT_TRUE(figures) << row.id;
        EXPECT_EQ(figures->engineSize, QString::fromUtf8(row.engineSize)) << row.id;
        EXPECT_EQ(figures->co2, QString::fromUtf8(row.co2)) << row.id;
        EXPECT_EQ(figures->mpg, row.mpg) << row.id;
        EXPECT_EQ(figures->transmission, QString::fromUtf8(row.transmission)) << row.id;
        EXPECT_EQ(figures->fuel, QString::fromUtf8(row.fuel)) << row.id;
    }
    EXPECT_FALSE(VehicleData::FiguresOf(path, 99));
}

TEST_F(VehicleDataTest, TransmissionWords) {
    const struct {
        const char *stored, *word;
    } rows[] = {
        {"A", "Automatic"}, {"Auto", "Automatic"}, {"M", "Manual"}, {"Manual", "Manual"},
        {"a", "a"},         {"cvt", "cvt"},        {"", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(VehicleData::TransmissionWord(QString::fromUtf8(row.stored)), QString::fromUtf8(row.word))
            << row.stored;
}

// A make whose key is beyond a Long, a model row without a number (or with one beyond a Long) and a type
// whose key is beyond a Long hide nothing else: each is left out and the error log names it.
TEST_F(VehicleDataTest, AnOddRowHidesNoOther) {
    const QString log = modMain::ErrorLogPath();
    QFile::remove(log);
    EXPECT_EQ(MakeNames(path), (QStringList{"Beck", "Gap", "O'Reilly Cars"}));
    QStringList models;
    for (const auto& m : VehicleData::Models(path, 3))
        models << m.name + "=" + QString::number(m.order);
    EXPECT_EQ(models, QStringList{"Cove=1"});
    QStringList types;
    for (const auto& t : VehicleData::Types(path, 3, 1))
        types << QString::number(t.id) + ":" + t.description;
    EXPECT_EQ(types, QStringList{"7:Cove One"});
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    for (const char* row :
         {"Manufacturers (ManufacturerID, Manufacturer) row (4294967297, Huge) gives no entry (error 6 ",
          "Models (Model, ModelOrder, ModelID) row (Blank, Null, 4) gives no entry (error 94 ",
          "Models (Model, ModelOrder, ModelID) row (Far, 4294967296, 6) gives no entry (error 6 ",
          "Vehicles (VehicleID, Description, Transmission) row (4294967296, Cove Far, M) gives "
          "no entry (error 6 "})
        EXPECT_TRUE(text.contains(QString::fromLatin1(row))) << row << "\n" << text.toStdString();
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join('\n').toStdString();
}

TEST_F(VehicleDataTest, FailuresRise) {
    const QString missing = dir.filePath(QStringLiteral("none.mdb"));
    EXPECT_NE(RaisedError([&] { VehicleData::Makes(missing); }), 0);
    EXPECT_FALSE(QFile::exists(missing)) << "a read never makes the file";
}

// The vehicle data is read through a link only where no one else could have put it, as the plan database
// is: the user's own link, in a folder only the user may change, leads to the file; a colleague's, in a
// folder others may write in, is refused naming it.
TEST_F(VehicleDataTest, ReadThroughTheUsersOwnLinkOnly) {
    QTemporaryDir mine;
    const QString own = mine.filePath(QStringLiteral("vca_data.mdb"));
    ASSERT_TRUE(QFile::link(path, own));
    EXPECT_EQ(MakeNames(own), (QStringList{"Beck", "Gap", "O'Reilly Cars"}));

    ASSERT_EQ(::chmod(QFile::encodeName(mine.path()).constData(), 02770), 0);
    try {
        VehicleData::Makes(own);
        ADD_FAILURE() << "the link was followed";
    } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.Number(), rt::errPathFileAccess);
        EXPECT_TRUE(e.Description().startsWith(QStringLiteral("The vehicle data ") + own +
                                               QStringLiteral(" was not opened. The link ")))
            << e.Description().toStdString();
    }
}

} // namespace

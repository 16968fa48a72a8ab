#include "model/VehicleData.h"

#include "core/Globals.h"
#include "core/modMain.h"
#include "runtime/app/AppInfo.h"
#include "runtime/db/Database.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/num/Parse.h"
#include "runtime/num/Rounding.h"

#include <QDir>
#include <QFileInfo>
#include <QVariant>

namespace VehicleData {

namespace {

using Rows = std::vector<std::vector<QVariant>>;

// The open, the query and the release of one read: the rows' values in the query's column order, and no
// handle on the file left open.
Rows Query(const QString& path, const QString& sql, const QVariantList& params) {
    struct Release {
        const QString& path;
        ~Release() { rt::db::Database::ReleaseFile(path); }
    } release{path};
    // A link to the file is followed only where no one else could have put it, as for the plan database.
    auto db = rt::db::Database::OpenByLinkRule(path, QString(), QStringLiteral("The vehicle data"), true);
    auto rs = db->OpenRecordset(sql, rt::db::RecordsetType::Snapshot, params);
    Rows rows;
    for (; !rs->AtEOF(); rs->MoveNext()) {
        std::vector<QVariant>& row = rows.emplace_back();
        for (int i = 0; i < rs->FieldCount(); ++i)
            row.push_back(rs->FieldAt(i).Value());
    }
    rs->Close();
    db->Close();
    return rows;
}

QString TextOf(const QVariant& v) {
    return v.isNull() ? QString() : rt::db::Field::TextOf(v);
}

// A key or number the selector's lists carry; Null has none.
int32_t WholeOf(const QVariant& v) {
    if (v.isNull())
        rt::Raise(rt::errInvalidUseOfNull);
    return rt::CLng(rt::ParseNumber(TextOf(v)));
}

// Each row's list entry; a row that gives none (a key or number without a value or beyond a Long) hides no
// other row: it is left out and the error log names it.
template <typename Entry, typename Make>
std::vector<Entry> EntriesOf(const Rows& rows, const QString& what, Make make) {
    std::vector<Entry> entries;
    for (const auto& row : rows) {
        try {
            entries.push_back(make(row));
        } catch (const rt::RuntimeError& e) {
            QStringList values;
            for (const QVariant& v : row)
                values << (v.isNull() ? QStringLiteral("Null") : TextOf(v));
            modMain::WriteErrorLog(
                QStringLiteral("Vehicle data: %1 row (%2) gives no entry (error %3 %4); it "
                               "is not listed.")
                    .arg(what, values.join(QStringLiteral(", ")), QString::number(e.Number()),
                         e.Description()));
        }
    }
    return entries;
}

} // namespace

QString Path() {
    const QString fileName = QStringLiteral("vca_data.mdb");
    if (!gDatabasePath.isEmpty())
        return QFileInfo(gDatabasePath).absoluteDir().filePath(fileName);
    return QDir(rt::AppPath()).filePath(QStringLiteral("Databases/") + fileName);
}

void CheckReadable(const QString& path) {
    // Every page read, so that a cut-off file fails here rather than in the middle of a choice.
    const Rows check = Query(path, QStringLiteral("PRAGMA quick_check(1)"), {});
    const QString verdict = check.empty() ? QString() : TextOf(check.front().front());
    if (verdict != QLatin1String("ok"))
        rt::Raise(rt::db::errDbUnrecognizedFormat,
                  verdict.isEmpty() ? QStringLiteral("the check found no result") : verdict);
    QStringList missing = {QStringLiteral("Manufacturers"), QStringLiteral("Models"),
                           QStringLiteral("Vehicles")};
    for (const auto& row :
         Query(path,
               QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name "
                              "IN ('Manufacturers', 'Models', 'Vehicles')"),
               {}))
        missing.removeAll(TextOf(row[0]));
    if (!missing.isEmpty())
        rt::Raise(rt::db::errDbItemNotFound,
                  QStringLiteral("it has no table ") + missing.join(QStringLiteral(", ")));
}

std::vector<Make> Makes(const QString& path) {
    return EntriesOf<Make>(
        Query(path,
              QStringLiteral("SELECT Manufacturers.ManufacturerID, Manufacturers.Manufacturer "
                             "FROM Manufacturers ORDER BY Manufacturers.Manufacturer "),
              {}),
        QStringLiteral("Manufacturers (ManufacturerID, Manufacturer)"), [](const std::vector<QVariant>& row) {
            return Make{WholeOf(row[0]), TextOf(row[1])};
        });
}

std::vector<Model> Models(const QString& path, int32_t makeId) {
    return EntriesOf<Model>(
        Query(path,
              QStringLiteral("SELECT Models.Model, Models.ModelOrder, Models.ModelID FROM Models "
                             "WHERE Models.ManufacturerID = ? ORDER BY Models.Model"),
              {makeId}),
        QStringLiteral("Models (Model, ModelOrder, ModelID)"), [](const std::vector<QVariant>& row) {
            return Model{TextOf(row[0]), WholeOf(row[1])};
        });
}

std::vector<CarType> Types(const QString& path, int32_t makeId, int32_t modelOrder) {
    return EntriesOf<CarType>(
        Query(path,
              QStringLiteral("SELECT Vehicles.VehicleID, Vehicles.Description, Vehicles.Transmission "
                             "FROM Models INNER JOIN Vehicles ON Models.ModelID = Vehicles.ModelID "
                             "WHERE Models.ManufacturerID = ? AND Models.ModelOrder = ? "
                             "ORDER BY Vehicles.Description, Vehicles.Transmission"),
              {makeId, modelOrder}),
        QStringLiteral("Vehicles (VehicleID, Description, Transmission)"),
        [](const std::vector<QVariant>& row) {
            return CarType{WholeOf(row[0]), TextOf(row[1]), TransmissionWord(TextOf(row[2]))};
        });
}

std::optional<Figures> FiguresOf(const QString& path, int32_t vehicleId) {
    const Rows rows = Query(path,
                            QStringLiteral("SELECT Vehicles.EngineCapacity, Vehicles.CO2, "
                                           "Vehicles.ImperialCombined, Vehicles.Transmission, "
                                           "Vehicles.FuelType FROM Vehicles WHERE Vehicles.VehicleID = ?"),
                            {vehicleId});
    if (rows.empty())
        return std::nullopt;
    const std::vector<QVariant>& row = rows.front();
    Figures figures;
    figures.engineSize = TextOf(row[0]);
    figures.co2 = TextOf(row[1]);
    if (!row[2].isNull())
        figures.mpg = rt::ParseNumber(TextOf(row[2]));
    figures.transmission = TransmissionWord(TextOf(row[3]));
    figures.fuel = TextOf(row[4]);
    return figures;
}

QString TransmissionWord(const QString& stored) {
    if (stored.startsWith(QLatin1Char('A')))
        return QStringLiteral("Automatic");
    if (stored.startsWith(QLatin1Char('M')))
        return QStringLiteral("Manual");
    return stored;
}

} // namespace VehicleData

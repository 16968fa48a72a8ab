#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

// The vehicle data database (vca_data.mdb: read only, no key) as the car selector reads it. Each read
// opens the file, runs one query with its values bound and lets the file go again, so the file can be
// replaced while the program runs. Errors rise: a missing or unreadable file.
namespace VehicleData {

// The database beside the plan database, or in the program folder's Databases without a plan path.
QString Path();

// Raises unless the file reads whole and holds the selector's tables: a missing file as the data layer
// reports it (errDbFileNotFound), a damaged one, or one without the tables, with the reason.
void CheckReadable(const QString& path);

struct Make {
    int32_t id = 0; // its key, by which its models are found: a make may be stored longer than it is read
    QString name;
};
// Every make, alphabetically. A make row without a key it can be listed under (none, or one beyond a Long)
// is left out and logged.
std::vector<Make> Makes(const QString& path);

struct Model {
    QString name;
    int32_t order = 0; // the model's number among its make's models
};
// The make's models by name. A model row without a number it can be listed under (none, or one beyond a
// Long) is left out and logged; the make's other models are listed.
std::vector<Model> Models(const QString& path, int32_t makeId);

struct CarType {
    int32_t id = 0;
    QString description;
    QString transmission; // as TransmissionWord gives it
};
// The types of the make's model with that number, by description and then stored transmission; a type
// whose key is beyond a Long is left out and logged.
std::vector<CarType> Types(const QString& path, int32_t makeId, int32_t modelOrder);

struct Figures {
    QString engineSize, co2;   // as stored; empty without a value
    std::optional<double> mpg; // combined
    QString transmission;      // as TransmissionWord gives it
    QString fuel;              // as stored
};
// The type's figures; nothing when no type has that key.
std::optional<Figures> FiguresOf(const QString& path, int32_t vehicleId);

// "Automatic" for a stored transmission that starts with "A", "Manual" for "M", the stored text otherwise
// (upper case only).
QString TransmissionWord(const QString& stored);

} // namespace VehicleData

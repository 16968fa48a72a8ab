#pragma once

#include "runtime/db/Recordset.h"

#include <QString>

#include <memory>

namespace rt::db {
class Database;
}

// The plan database's lists the record selector offers: the open rows, in the order the database gives
// them, and the column that holds each row's key. The caller closes the rows. Errors rise.
namespace RecordChoices {

struct Choices {
    std::unique_ptr<rt::db::Recordset> records;
    QString keyField;
};

// Every stored plan: cuID (the key), Ref, Name and Business.
Choices Plans(rt::db::Database& db);

// Every assumptions row: caID (the key) and Name.
Choices AssumptionRows(rt::db::Database& db);

// The quick quote's saved assumptions: CustomerAssumptionID (the key), Name, Modified and Created.
Choices QuoteAssumptions(rt::db::Database& db);

// The quick quote's saved cars: VehicleID (the key), Name, Modified and Created.
Choices QuoteCars(rt::db::Database& db);

} // namespace RecordChoices

#pragma once

// Column helpers for the upgrades of older plan databases.

#include "runtime/db/Database.h"

#include <QString>
#include <QVariant>

namespace StandardDAOFunctions {

// True when the table has a column of that name, whatever the letter case.
bool FieldExists(rt::db::Database& db, const QString& table, const QString& field);

// Appends a column of the type code and size; text and memo columns allow the empty text.
// It does not look for an existing column first.
void AddField(rt::db::Database& db, const QString& table, const QString& field, int fieldType, int size);

// Appends a column unless one of exactly that name (letter case counts) exists, then false.
// A default that is not Null becomes the column's default and is written into every existing row;
// the empty text is taken as "''". Returns true when the column was added.
bool AddFieldWithDefault(rt::db::Database& db, const QString& table, const QString& field, int fieldType,
                         const QVariant& defaultValue, bool allowZeroLength);

} // namespace StandardDAOFunctions

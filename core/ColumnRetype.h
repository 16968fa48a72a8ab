#pragma once

// Changing a column's type. SQLite cannot alter a column, so the table is rebuilt: a new table
// from the stored definition with the one type changed, every row copied (row ids included),
// the old table dropped, the new one renamed, its indexes and triggers made again and its
// AutoNumber counter carried over. Columns keep their order and every other clause.

#include <QString>

namespace rt::db {
class Database;
}

namespace core {

// Rebuilds the table with the column's declared type changed to that of the type code. Run it
// inside a transaction: a failure part-way must leave the table as it was. Raises 3265 when the
// table or the column does not exist.
void RetypeColumn(rt::db::Database& db, const QString& table, const QString& column, int fieldType);

// The CREATE TABLE statement with the column's declared type replaced (empty when the statement
// has no such column). Names may be bare or quoted in any of SQLite's ways.
QString WithColumnType(const QString& createTableSql, const QString& column, const QString& declaredType);

} // namespace core

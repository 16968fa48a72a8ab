#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <utility>
#include <vector>

namespace rt::db {
class Database;
class Recordset;
} // namespace rt::db

// A row as this copy of the program last read or wrote it. Another copy sharing the file may save
// meanwhile; comparing the row then with the one kept tells a save what that copy changed, so that
// nothing it saved is undone without a word.
struct StoredRow {
    bool read = false;   // nothing kept: there is nothing to compare
    bool exists = false; // the row was there
    std::vector<std::pair<QString, QVariant>> values;

    // The current row of an open record set, leaving out the columns named in skip.
    static StoredRow Of(rt::db::Recordset& rs, const QStringList& skip = {});
    // The first row a query gives (none: a row read as missing).
    static StoredRow Read(rt::db::Database& db, const QString& sql, const QVariantList& params,
                          const QStringList& skip = {});

    QVariant Value(const QString& column) const; // null when missing
    // The columns whose values differ from now's (a row that went or came: every column of the other).
    QStringList ChangedColumns(const StoredRow& now) const;
};

// What a user calls each column: "Insurance" for caInsurance. A column without one is named by what it
// belongs to: the plan's header, its car and assumptions or its prices.
QString ColumnCaption(const QString& column);
// The captions of the columns, each once, in order, joined with commas.
QString ColumnCaptions(const QStringList& columns);

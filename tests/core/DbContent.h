#pragma once

// Reading a database back as text, for tests that compare whole contents.

#include "runtime/db/Database.h"

#include <QStringList>

namespace test_support {

// Every row of the query, its values joined by "|", Null as "<null>".
inline QStringList Rows(rt::db::Database& db, const QString& sql, const QVariantList& params = {}) {
    QStringList out;
    auto rs = db.OpenRecordset(sql, rt::db::RecordsetType::Snapshot, params);
    for (; !rs->AtEOF(); rs->MoveNext()) {
        QStringList row;
        for (int i = 0; i < rs->FieldCount(); ++i)
            row << (rs->FieldAt(i).IsNull() ? QStringLiteral("<null>") : rs->FieldAt(i).Value().toString());
        out << row.join(u'|');
    }
    return out;
}

// The whole database: its table, index and view definitions, then every row of every table with its
// row id, in row-id order. Triggers are left out, so tests may add their own.
inline QStringList Content(rt::db::Database& db) {
    QStringList out =
        Rows(db, QStringLiteral("SELECT type, name, sql FROM sqlite_master WHERE type <> 'trigger' "
                                "ORDER BY name"));
    for (const QString& table :
         Rows(db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))) {
        out << u'[' + table + u']';
        out << Rows(db,
                    QStringLiteral("SELECT rowid, * FROM %1 ORDER BY rowid").arg(rt::db::QuoteName(table)));
    }
    return out;
}

} // namespace test_support

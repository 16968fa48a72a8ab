#pragma once

// Shared ground for the database open tests: a fixture making keyed files in a folder of its own, and a
// count read straight from a file past the data-access layer.

#include "runtime/db/Database.h"
#include "tests/support/RawDatabase.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <optional>

namespace dbtest {

class DatabaseOpenTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString PathOf(const QString& name) const { return dir.filePath(name); }
    QString MakeKeyed(const QString& name, const QString& password) {
        const QString p = PathOf(name);
        auto db = rt::db::Database::Create(p, password);
        db->Execute("CREATE TABLE t (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT(20))");
        db->Execute("INSERT INTO t (name) VALUES (?)", {QStringLiteral("first")});
        db->Close();
        rt::db::Database::ReleaseFile(p);
        return p;
    }
};

// The first value of a statement's first row read straight from the file, past the layer, as text; none
// where the file does not open or read so. A handle that may write checks what one for reading leaves out
// (SQLite's quick check evaluates CHECKs only then).
inline std::optional<QString> RawText(const QString& path, const QByteArray& key, bool asTheProgram,
                                      const char* sql, int flags = SQLITE_OPEN_READONLY) {
    sqlite3* db = nullptr;
    std::optional<QString> text;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr) == SQLITE_OK &&
        (asTheProgram ? test_support::KeyAsTheProgram(db, key)
                      : sqlite3_key(db, key.constData(), int(key.size())) == SQLITE_OK) &&
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close_v2(db);
    return text;
}

// A count read so; -1 where the file does not open or read so.
inline int RawCount(const QString& path, const QByteArray& key, bool asTheProgram, const char* sql) {
    const std::optional<QString> text = RawText(path, key, asTheProgram, sql);
    return text ? text->toInt() : -1;
}

} // namespace dbtest

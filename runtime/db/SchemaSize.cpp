#include "runtime/db/DbInternal.h"
#include "runtime/text/Characters.h"

#include <QString>
#include <QStringList>

#include <sqlite3.h>

// How much schema a file may hold here: no more than the program, or any release before it, could have
// written, with room to spare. A schema far beyond that is another program's, and reading it whole takes
// time and memory without bound.

namespace rt::db {

namespace {

// The program's plan database holds about a dozen tables, the widest of some hundred columns once every
// upgrade has added its own, and a handful of indexes.
constexpr int kMostTables = 200;
constexpr int kMostColumns = 200;
constexpr int kMostIndexes = 400;

} // namespace

int NarrowForTheSchemaRead(sqlite3* raw) {
    return sqlite3_limit(raw, SQLITE_LIMIT_COLUMN, kMostColumns);
}

void WidenAfterTheSchemaRead(sqlite3* raw, int columns) {
    sqlite3_limit(raw, SQLITE_LIMIT_COLUMN, columns);
}

QString TooWideATable(sqlite3* raw) {
    // The library stops reading the schema at the first table wider than the bound, and says so.
    const QString why = QString::fromUtf8(sqlite3_errmsg(raw));
    const QString mark = QStringLiteral("too many columns on ");
    const qsizetype at = why.indexOf(mark);
    if (at < 0)
        return QString();
    return QStringLiteral("a table of more than %1 columns, \"%2\"")
        .arg(kMostColumns)
        .arg(rt::LeadingUnits(why.mid(at + mark.size()).simplified(), 80));
}

int SchemaBeyondBounds(sqlite3* raw, QStringList* found) {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(raw,
                                "SELECT count(type = 'table' OR NULL), count(type = 'index' OR NULL) "
                                "FROM main.sqlite_master",
                                -1, &st, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const qint64 tables = sqlite3_column_int64(st, 0);
        const qint64 indexes = sqlite3_column_int64(st, 1);
        if (tables > kMostTables)
            found->append(QStringLiteral("%1 tables, more than %2").arg(tables).arg(kMostTables));
        if (indexes > kMostIndexes)
            found->append(QStringLiteral("%1 indexes, more than %2").arg(indexes).arg(kMostIndexes));
        rc = SQLITE_OK;
    }
    sqlite3_finalize(st);
    return rc;
}

} // namespace rt::db

#pragma once

// Private pieces of the data-access layer shared by its source files.

#include "runtime/db/Connection.h"
#include "runtime/db/Database.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

struct sqlite3;

namespace rt::db {

struct Database::Impl {
    std::shared_ptr<Connection> conn;
    QString path;
    int ownTrans = 0; // transaction levels this object began and has not ended

    Connection& C() const {
        if (!conn)
            RaiseDb(errDbClosed, QStringLiteral("Object invalid or no longer set."));
        conn->Handle();
        return *conn;
    }
};

QString QuoteIdent(const QString& name);

// Keeps a file's own SQL from running (triggers, views, functions with side effects); false where the
// library cannot. Set before anything of the file is read.
bool FenceOffFileSql(sqlite3* raw);
// Bounds the length of a value and of SQL text the file can make the library handle, and the library's
// memory (see CapLibraryMemory).
void BoundWhatIsLeft(sqlite3* raw);
// Gives the library a ceiling on the memory it holds, once for the process; a statement that would pass it
// fails with SQLITE_NOMEM.
void CapLibraryMemory();
// A text that may come from a file (the library's message quoting its SQL, a value), as a message repeats
// it: its first 200 characters, then "...".
QString Shortened(const QString& text);
// The message of a statement on the file at path ended for want of memory (SQLITE_NOMEM).
QString OutOfMemory(const QString& path);
// What a statement on the file at path is told when its handle was interrupted to end another's step, one
// that ran past its bound where the progress handler could not end it: the interrupt ends every statement
// open on the handle meanwhile.
QString EndedWithAnother(const QString& path);
// Lists in found what the file's schema holds that the program never makes (all of it, or with runsOnly
// only what would run once the file is open), and gives the schema cookie it was read under; returns the
// library's result code of the reads.
int SchemaIntruders(sqlite3* raw, QStringList* found, int* cookie = nullptr, bool runsOnly = false);
// A few of what a refused schema holds, for a message.
QString Listed(const QStringList& found);

// The bounds on how much schema a file may hold (SchemaSize.cpp). The widest table allowed, set on a fresh
// handle before its schema is first read, where a wider table stops the read; gives the bound it replaced,
// for WidenAfterTheSchemaRead once the read and its check are over.
int NarrowForTheSchemaRead(sqlite3* raw);
void WidenAfterTheSchemaRead(sqlite3* raw, int columns);
// After a read of the schema failed: the table wider than the bound that stopped it, for the list of what
// the file holds ("a table of more than 200 columns, "name""); empty when that was not why.
QString TooWideATable(sqlite3* raw);
// Lists in found what the file's schema holds beyond the bounds (more tables or indexes than allowed);
// returns the library's result code of the read.
int SchemaBeyondBounds(sqlite3* raw, QStringList* found);

// Checks the file's schema again when the schema cookie seen (in a read or write the caller holds) is not
// the one it was last checked under: raises, naming what it holds, when another program has since put in
// it what the program never makes.
void RecheckSchema(Connection& c, int cookie);

// What the layer knows about one column.
struct ColumnInfo {
    QString name;
    int type = dbText;
    int size = 0;
    bool autoNumber = false;
    bool primaryKey = false;
    std::optional<QString> defaultLiteral;
};

// size: a text column's width, 255 where none is declared. declaredWidth: a text column's width as its
// declared type gives it (the n of TEXT(n)), 0 where it gives none (SQLite's own TEXT).
int TypeFromDeclared(const QString& declared, int* size, int* declaredWidth = nullptr);
std::vector<ColumnInfo> TableColumns(Connection& conn, const QString& table);
QString FindTable(Connection& conn, const QString& name); // actual name, empty when missing
bool IsAutoNumber(Connection& conn, const QString& table, const QString& column);

// The column clause of CREATE TABLE / ADD COLUMN for a field definition (not AutoNumber).
QString ColumnSql(const FieldDef& f);

// Turns a stored value into the program's value for a column type, and back.
QVariant FromStorage(const QVariant& raw, int type);
QVariant Coerce(const QVariant& v, int type, int size, const QString& fieldName); // raises 13, 6, 3163
// Whether a text is more than a column of the type and size given holds (Coerce's 3163).
bool WiderThanItsColumn(const QString& text, int type, int size);
QVariant ToBindable(const QVariant& v); // dates to ISO text, bools to 1/0
// A default-value literal made safe for DDL, and its value; raise 3129 for what is not a plain value.
QString DefaultSql(const QString& literal);
QVariant DefaultValue(const QString& literal);
// Why a column's default, as SQLite gives its text, is one a file may not hold, or empty: one DefaultValue
// could not give (it is not a plain value) or longer than any the program writes; given the column's
// declared type, also a value the column cannot hold (not of its kind, or wider than it). The open refuses
// the file that holds one, so that AddNew never meets it.
QString DefaultRefusal(const QString& text, const std::optional<QString>& declaredType = std::nullopt);

QString IsoText(const QDateTime& dt);
std::optional<QDateTime> ParseDateText(const QString& text); // ISO or UK day/month/year

} // namespace rt::db

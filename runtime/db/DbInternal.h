#pragma once

// Private pieces of the data-access layer shared by its source files.

#include "runtime/db/Database.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <vector>

struct sqlite3_stmt;

namespace rt::db {

[[noreturn]] void RaiseDb(int number, const QString& description);

// One open SQLite handle. Shared by every Database object opened on the same (file, password).
class Connection {
public:
    Connection(sqlite3* handle, const QString& path, dev_t device, ino_t inode);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* Handle() const; // raises 3420 once the handle has been released
    const QString& Path() const { return path_; }
    bool IsOpen() const { return handle_ != nullptr; }
    bool SameFile(dev_t device, ino_t inode) const { return device_ == device && inode_ == inode; }
    void CloseNow();

    // Raises the error matching the handle's last failure.
    [[noreturn]] void RaiseLast(int rc, const QString& context = QString()) const;
    void Exec(const char* sql);

    int transDepth = 0;

private:
    sqlite3* handle_;
    QString path_;
    dev_t device_;
    ino_t inode_;
};

// A prepared statement that finalises itself.
class Statement {
public:
    Statement(Connection& conn, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Prepares without raising; false when the text does not compile.
    static bool TryPrepare(Connection& conn, const QString& sql, sqlite3_stmt** out);
    explicit Statement(Connection& conn, sqlite3_stmt* prepared);

    void Bind(const QVariantList& params);
    bool Step(); // true while a row is available
    int ColumnCount() const;
    QVariant Column(int i) const; // raw storage value
    sqlite3_stmt* Raw() const { return stmt_; }

private:
    Connection& conn_;
    sqlite3_stmt* stmt_ = nullptr;
};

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

// What the layer knows about one column.
struct ColumnInfo {
    QString name;
    int type = dbText;
    int size = 0;
    bool autoNumber = false;
    bool primaryKey = false;
    std::optional<QString> defaultLiteral;
};

int TypeFromDeclared(const QString& declared, int* size);
std::vector<ColumnInfo> TableColumns(Connection& conn, const QString& table);
QString FindTable(Connection& conn, const QString& name); // actual name, empty when missing
bool IsAutoNumber(Connection& conn, const QString& table, const QString& column);

// The column clause of CREATE TABLE / ADD COLUMN for a field definition (not AutoNumber).
QString ColumnSql(const FieldDef& f);

// Turns a stored value into the program's value for a column type, and back.
QVariant FromStorage(const QVariant& raw, int type);
QVariant Coerce(const QVariant& v, int type, int size, const QString& fieldName); // raises 13, 6, 3163
QVariant ToBindable(const QVariant& v); // dates to ISO text, bools to 1/0
// A default-value literal made safe for DDL, and its value.
QString DefaultSql(const QString& literal);
QVariant DefaultValue(const QString& literal);

QString IsoText(const QDateTime& dt);
std::optional<QDateTime> ParseDateText(const QString& text); // ISO or UK day/month/year

} // namespace rt::db

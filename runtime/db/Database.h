#pragma once

// Data-access layer over SQLCipher: databases, record sets, fields and table definitions.
// Every value from outside the program travels as a bound parameter; table and column names
// come only from the program's own constants.
//
// Storage conventions: yes/no columns hold 1 or 0 (bind a bool, never write TRUE in SQL);
// dates are ISO-8601 text, "YYYY-MM-DD" for whole days and "YYYY-MM-DD HH:MM:SS" otherwise;
// an AutoNumber key is SQLite's INTEGER PRIMARY KEY AUTOINCREMENT and reads back as COUNTER.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;

namespace rt::db {

// Error numbers raised by this layer (as rt::RuntimeError).
enum DbError : int {
    errDbTableExists = 3010,
    errDbUpdateWithoutEdit = 3020,
    errDbNoCurrentRecord = 3021,
    errDbDuplicateKey = 3022,
    errDbFileNotFound = 3024,
    errDbReadOnly = 3027,
    errDbNotValidPassword = 3031,
    errDbNoTransaction = 3034,
    errDbFileInUse = 3045,
    errDbCannotOpen = 3051,
    errDbSelectExecuted = 3065,
    errDbSqlError = 3129,
    errDbFieldTooSmall = 3163,
    errDbFieldNotUpdatable = 3164,
    errDbInvalidBookmark = 3159,
    errDbRecordDeleted = 3167,
    errDbFieldExists = 3191,
    errDbOperationInvalid = 3219,
    errDbLocked = 3260,
    errDbItemNotFound = 3265,
    errDbClosed = 3420,
    errDbUnrecognizedFormat = 3343,
};

// Record-set kinds. Default: a table record set on a table name, a dynaset on SQL.
enum class RecordsetType : int { Default = 0, Table = 1, Dynaset = 2, Snapshot = 4, ForwardOnly = 8 };

// Column type codes. Columns keep declared type names so the program can ask a column's type.
enum FieldType : int {
    dbBoolean = 1,     // YESNO
    dbInteger = 3,     // SHORT
    dbLong = 4,        // LONG (COUNTER when it is the AutoNumber key)
    dbSingle = 6,      // SINGLE
    dbDouble = 7,      // DOUBLE
    dbDate = 8,        // DATETIME (ISO-8601 text)
    dbText = 10,       // TEXT(size)
    dbLongBinary = 11, // LONGBINARY (pictures)
    dbMemo = 12,       // LONGTEXT (MEMO in older files)
};

QString DeclaredTypeName(int fieldType); // "YESNO", "LONG", ...; raises 3219 for an unknown code
// A table or column name made safe for SQL text: in double quotes, inner quotes doubled.
QString QuoteName(const QString& name);
// The value a default-value literal stands for ("0", "''", "'abc'", "True", "Null"); raises 3129 otherwise.
QVariant DefaultLiteralValue(const QString& literal);

class Connection; // one keyed handle per (file, password), shared

// A field definition, made alone and then appended to a table definition.
struct FieldDef {
    QString Name;
    int Type = dbText;
    int Size = 0; // text width; 0 = engine default (255)
    bool AllowZeroLength = true;
    std::optional<QString> DefaultValue; // SQL literal text as given, e.g. "0", "''", "'abc'"
    bool AutoNumber = false;
};

class Field {
public:
    const QString& Name() const { return name_; }
    int Type() const { return type_; }        // type code from the declared type name
    int Size() const { return size_; }        // text width, 0 for other types
    QVariant Value() const { return value_; } // null QVariant for Null
    bool IsNull() const { return value_.isNull(); }
    // Typed reads raise 94 (invalid use of Null) on Null and 13 when the value cannot convert.
    bool AsBool() const;
    int16_t AsInteger() const;
    int32_t AsLong() const;
    float AsSingle() const;
    double AsDouble() const;
    QString AsString() const;
    QDateTime AsDate() const;
    void SetValue(const QVariant& v); // only between AddNew/Edit and Update

    // The text a value gives: "True"/"False", general number form, UK dates; raises 94 on Null.
    static QString TextOf(const QVariant& v);

private:
    friend class Recordset;
    friend class Database;
    QString name_;
    int type_ = dbText;
    int size_ = 0;
    bool autoNumber_ = false;
    bool editable_ = false;
    QVariant value_;
    bool dirty_ = false;
};

class Recordset {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    bool AtEOF() const;
    bool AtBOF() const;
    void MoveFirst();
    void MoveNext();
    void MoveLast();
    int32_t RecordCount() const; // exact after MoveLast
    void AddNew();               // the AutoNumber key of the new row is readable at once
    void Edit();
    void Update();
    void Delete();
    void Close();

    Field& Fields(const QString& name); // raises 3265 when no such column, 3021 without a current row
    const Field& Fields(const QString& name) const;
    int FieldCount() const;
    Field& FieldAt(int index); // 0-based; raises 3265 out of range

    QVariant LastModified() const; // bookmark of the row last added or changed
    void SetBookmark(const QVariant& bookmark);

private:
    friend class Database;
    Recordset();
    struct Impl;
    std::unique_ptr<Impl> d;
};

class TableDef {
public:
    QString Name() const;
    std::vector<FieldDef> Fields() const;                           // in column order
    std::optional<FieldDef> FieldByName(const QString& name) const; // case-insensitive
    int FieldCount() const;
    void AppendField(const FieldDef& f); // ALTER TABLE ADD COLUMN on an existing table

private:
    friend class Database;
    std::shared_ptr<Connection> conn_;
    QString name_;
};

class Database {
public:
    // Opens an existing file; never creates one. A missing, locked, read-only, foreign or wrongly
    // keyed file raises a RuntimeError. An empty password opens an unkeyed file (vehicle data).
    // Handles are shared per (file, password): a second open of the same file costs no key derivation.
    static std::unique_ptr<Database> Open(const QString& path, const QString& password = QString());
    // Opens an existing unkeyed file for reading only (a write-protected file opens too); any write
    // through it fails.
    static std::unique_ptr<Database> OpenReadOnly(const QString& path);
    // Creates a new file, keyed unless the password is empty (build and tests only).
    // Raises when the file exists already.
    static std::unique_ptr<Database> Create(const QString& path, const QString& password);
    // Really closes the shared handle of a file, before the file is replaced.
    static void ReleaseFile(const QString& path);
    // How many key derivations (keyed opens that reached the file) this process has done.
    static int KeyDerivationCount();

    ~Database();

    std::unique_ptr<Recordset> OpenRecordset(const QString& tableOrSql,
                                             RecordsetType type = RecordsetType::Default,
                                             const QVariantList& params = {});
    int Execute(const QString& sql, const QVariantList& params = {}); // rows affected
    // Runs a script of statements without parameters (program constants only: schema, seed).
    void ExecuteScript(const QString& sql);

    QStringList TableNames() const;
    bool TableExists(const QString& name) const;   // exact name
    TableDef TableDefs(const QString& name) const; // raises 3265 when missing
    void CreateTableDef(const QString& name, const std::vector<FieldDef>& fields,
                        const QString& primaryKey = QString());

    void BeginTrans();
    void CommitTrans();
    void Rollback();

    void Close(); // rolls back what this object began and left open
    const QString& Path() const;
    sqlite3* Handle() const;

private:
    friend class ReadScope;
    Database();
    struct Impl;
    std::unique_ptr<Impl> d;
};

// Keeps one read transaction open on the file's shared handle while it lives, so that a run of reads
// (a whole-period total reads the same lookup tables thousands of times) takes the file lock once
// instead of once per read. A write through the handle first lets the read go and then behaves as
// outside a scope. Meanwhile another program can read the file but waits (up to the busy timeout) to
// commit a write: keep a scope to one calculation. Scopes nest.
class ReadScope {
public:
    explicit ReadScope(Database& db);
    ~ReadScope();
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;

private:
    std::shared_ptr<Connection> conn_;
};

// Scoped transaction: commits only when told, rolls back when it leaves scope otherwise.
class Transaction {
public:
    explicit Transaction(Database& db);
    ~Transaction();
    void Commit();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

private:
    Database& db_;
    bool done_ = false;
};

} // namespace rt::db

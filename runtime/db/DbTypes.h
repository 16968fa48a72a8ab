#pragma once

// The data-access layer's error numbers, record-set kinds and column type codes, and the name and
// literal helpers its callers share.

#include <QString>
#include <QVariant>

namespace rt::db {

// Which file a path named: its device and inode. A file put in place of another under the same name (a
// restore) is another file.
struct FileId {
    quint64 device = 0;
    quint64 inode = 0;
    bool operator==(const FileId&) const = default;
};

// What a file held when it was looked at through one handle (see Database::DataVersion): equal stamps mean
// nothing was committed to the file in between.
struct DataStamp {
    quint64 handle = 0;  // which open handle, never the same for two
    quint64 version = 0; // the library's count of the file's changes, as that handle saw them
    bool operator==(const DataStamp&) const = default;
};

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

} // namespace rt::db

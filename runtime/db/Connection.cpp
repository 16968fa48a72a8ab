#include "runtime/db/DbInternal.h"

#include "runtime/error/RuntimeError.h"

#include <sqlite3.h>

namespace rt::db {

void RaiseDb(int number, const QString& description) {
    throw rt::RuntimeError(number, description);
}

Connection::Connection(sqlite3* handle, const QString& path, dev_t device, ino_t inode)
    : handle_(handle), path_(path), device_(device), inode_(inode) {}

Connection::~Connection() {
    CloseNow();
}

sqlite3* Connection::Handle() const {
    if (!handle_)
        RaiseDb(errDbClosed, QStringLiteral("Object invalid or no longer set."));
    return handle_;
}

void Connection::CloseNow() {
    if (handle_) {
        // Every statement of this layer is finalised before its call returns, so this really closes.
        sqlite3_close_v2(handle_);
        handle_ = nullptr;
    }
}

void Connection::RaiseLast(int rc, const QString& context) const {
    const QString message = handle_ ? QString::fromUtf8(sqlite3_errmsg(handle_)) : QString();
    const QString where = context.isEmpty() ? QString() : context + QStringLiteral(": ");
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        RaiseDb(errDbLocked,
                QStringLiteral("Couldn't update; currently locked by another user of '%1'.").arg(path_));
    case SQLITE_CONSTRAINT:
        if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
            RaiseDb(errDbDuplicateKey,
                    QStringLiteral("The changes you requested to the table were not successful "
                                   "because they would create duplicate values in the index "
                                   "or primary key."));
        RaiseDb(errDbSqlError, where + message);
    case SQLITE_READONLY:
        RaiseDb(errDbReadOnly, QStringLiteral("Cannot update. Database or object is read-only."));
    case SQLITE_NOTADB:
        RaiseDb(errDbUnrecognizedFormat, QStringLiteral("Unrecognized database format '%1'.").arg(path_));
    default:
        RaiseDb(errDbSqlError, where + message);
    }
}

void Connection::Exec(const char* sql) {
    const int rc = sqlite3_exec(Handle(), sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        RaiseLast(rc);
}

bool Statement::TryPrepare(Connection& conn, const QString& sql, sqlite3_stmt** out) {
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    *out = nullptr;
    if (sqlite3_prepare_v2(conn.Handle(), text.constData(), int(text.size()), out, &tail) != SQLITE_OK) {
        sqlite3_finalize(*out);
        *out = nullptr;
        return false;
    }
    // One statement per call: anything after it but blanks and semicolons is refused.
    for (const char* p = tail; p && *p; ++p) {
        if (*p != ';' && *p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') {
            sqlite3_finalize(*out);
            *out = nullptr;
            return false;
        }
    }
    return *out != nullptr;
}

Statement::Statement(Connection& conn, const QString& sql) : conn_(conn) {
    if (!TryPrepare(conn, sql, &stmt_)) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(conn.Handle()));
        RaiseDb(errDbSqlError, QStringLiteral("Invalid SQL statement: %1").arg(message));
    }
}

Statement::Statement(Connection& conn, sqlite3_stmt* prepared) : conn_(conn), stmt_(prepared) {}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

void Statement::Bind(const QVariantList& params) {
    const int expected = sqlite3_bind_parameter_count(stmt_);
    if (expected != params.size())
        RaiseDb(errDbSqlError, QStringLiteral("Parameter count mismatch: expected %1, given %2.")
                                   .arg(expected)
                                   .arg(params.size()));
    for (int i = 0; i < params.size(); ++i) {
        const QVariant v = ToBindable(params[i]);
        int rc = SQLITE_OK;
        if (v.isNull()) {
            rc = sqlite3_bind_null(stmt_, i + 1);
        } else {
            switch (v.typeId()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Long:
            case QMetaType::Char:
            case QMetaType::SChar:
            case QMetaType::UChar:
                rc = sqlite3_bind_int64(stmt_, i + 1, v.toLongLong());
                break;
            case QMetaType::ULongLong:
            case QMetaType::ULong:
                if (v.toULongLong() > quint64(INT64_MAX))
                    rt::Raise(rt::errOverflow);
                rc = sqlite3_bind_int64(stmt_, i + 1, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(stmt_, i + 1, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob(stmt_, i + 1, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray s = v.toString().toUtf8();
                rc = sqlite3_bind_text(stmt_, i + 1, s.constData(), int(s.size()), SQLITE_TRANSIENT);
            }
            }
        }
        if (rc != SQLITE_OK)
            conn_.RaiseLast(rc);
    }
}

bool Statement::Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    conn_.RaiseLast(sqlite3_extended_errcode(conn_.Handle()));
}

int Statement::ColumnCount() const {
    return sqlite3_column_count(stmt_);
}

QVariant Statement::Column(int i) const {
    switch (sqlite3_column_type(stmt_, i)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(stmt_, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt_, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i)),
                                          sqlite3_column_bytes(stmt_, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(stmt_, i)),
                                   sqlite3_column_bytes(stmt_, i)));
    default:
        return QVariant();
    }
}

QString QuoteIdent(const QString& name) {
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

int TypeFromDeclared(const QString& declared, int* size) {
    QString t = declared.trimmed().toUpper();
    int width = 0;
    const int open = t.indexOf(QLatin1Char('('));
    if (open >= 0) {
        width = t.mid(open + 1, t.indexOf(QLatin1Char(')')) - open - 1).trimmed().toInt();
        t = t.left(open).trimmed();
    }
    int type = dbText;
    if (t == QLatin1String("YESNO") || t == QLatin1String("BIT") || t == QLatin1String("BOOLEAN"))
        type = dbBoolean;
    else if (t == QLatin1String("SHORT") || t == QLatin1String("SMALLINT"))
        type = dbInteger;
    else if (t == QLatin1String("LONG") || t == QLatin1String("INTEGER") || t == QLatin1String("INT") ||
             t == QLatin1String("COUNTER"))
        type = dbLong;
    else if (t == QLatin1String("SINGLE") || t == QLatin1String("FLOAT4"))
        type = dbSingle;
    else if (t == QLatin1String("DOUBLE") || t == QLatin1String("FLOAT") || t == QLatin1String("REAL"))
        type = dbDouble;
    else if (t == QLatin1String("DATETIME") || t == QLatin1String("DATE"))
        type = dbDate;
    else if (t == QLatin1String("MEMO") || t == QLatin1String("LONGTEXT"))
        type = dbMemo;
    else if (t == QLatin1String("LONGBINARY") || t == QLatin1String("BLOB") ||
             t == QLatin1String("OLEOBJECT"))
        type = dbLongBinary;
    if (size)
        *size = type == dbText ? (width > 0 ? width : 255) : 0;
    return type;
}

QString FindTable(Connection& conn, const QString& name) {
    Statement st(conn, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? "
                                      "COLLATE NOCASE"));
    st.Bind({name});
    return st.Step() ? st.Column(0).toString() : QString();
}

bool IsAutoNumber(Connection& conn, const QString& table, const QString& column) {
    int autoinc = 0;
    const QByteArray t = table.toUtf8();
    const QByteArray c = column.toUtf8();
    if (sqlite3_table_column_metadata(conn.Handle(), nullptr, t.constData(), c.constData(), nullptr, nullptr,
                                      nullptr, nullptr, &autoinc) != SQLITE_OK)
        return false;
    return autoinc != 0;
}

std::vector<ColumnInfo> TableColumns(Connection& conn, const QString& table) {
    std::vector<ColumnInfo> cols;
    Statement st(conn, QStringLiteral("PRAGMA table_info(%1)").arg(QuoteIdent(table)));
    while (st.Step()) {
        ColumnInfo c;
        c.name = st.Column(1).toString();
        c.type = TypeFromDeclared(st.Column(2).toString(), &c.size);
        if (!st.Column(4).isNull())
            c.defaultLiteral = st.Column(4).toString();
        c.primaryKey = st.Column(5).toInt() != 0;
        cols.push_back(c);
    }
    for (ColumnInfo& c : cols)
        c.autoNumber = c.primaryKey && IsAutoNumber(conn, table, c.name);
    return cols;
}

} // namespace rt::db

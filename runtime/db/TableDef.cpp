#include "runtime/db/TableDef.h"

#include "runtime/db/DbInternal.h"

namespace rt::db {

QString DeclaredTypeName(int fieldType) {
    switch (fieldType) {
    case dbBoolean:
        return QStringLiteral("YESNO");
    case dbInteger:
        return QStringLiteral("SHORT");
    case dbLong:
        return QStringLiteral("LONG");
    case dbSingle:
        return QStringLiteral("SINGLE");
    case dbDouble:
        return QStringLiteral("DOUBLE");
    case dbDate:
        return QStringLiteral("DATETIME");
    case dbText:
        return QStringLiteral("TEXT");
    case dbLongBinary:
        return QStringLiteral("LONGBINARY");
    case dbMemo:
        // SQLite gives "MEMO" numeric affinity, which would store the text "0123" as 123; a name
        // containing TEXT keeps text as written and still reads back as memo.
        return QStringLiteral("LONGTEXT");
    default:
        RaiseDb(errDbOperationInvalid, QStringLiteral("Invalid field data type %1.").arg(fieldType));
    }
}

QString QuoteName(const QString& name) {
    return QuoteIdent(name);
}

QVariant DefaultLiteralValue(const QString& literal) {
    return DefaultValue(literal);
}

QString ColumnSql(const FieldDef& f) {
    if (f.Name.trimmed().isEmpty())
        RaiseDb(errDbOperationInvalid, QStringLiteral("A field needs a name."));
    QString sql = QuoteIdent(f.Name) + QLatin1Char(' ') + DeclaredTypeName(f.Type);
    if (f.Type == dbText)
        sql += QStringLiteral("(%1)").arg(f.Size > 0 ? f.Size : 255);
    if (f.DefaultValue)
        sql += QStringLiteral(" DEFAULT ") + DefaultSql(*f.DefaultValue);
    return sql;
}

namespace {

Connection& Conn(const std::shared_ptr<Connection>& conn) {
    if (!conn)
        RaiseDb(errDbClosed, QStringLiteral("Object invalid or no longer set."));
    return *conn;
}

} // namespace

QString TableDef::Name() const {
    return name_;
}

std::vector<FieldDef> TableDef::Fields() const {
    std::vector<FieldDef> out;
    for (const ColumnInfo& c : TableColumns(Conn(conn_), name_)) {
        FieldDef f;
        f.Name = c.name;
        f.Type = c.type;
        f.Size = c.size;
        f.DefaultValue = c.defaultLiteral;
        f.AutoNumber = c.autoNumber;
        out.push_back(f);
    }
    return out;
}

std::optional<FieldDef> TableDef::FieldByName(const QString& name) const {
    for (const FieldDef& f : Fields()) {
        if (f.Name.compare(name, Qt::CaseInsensitive) == 0)
            return f;
    }
    return std::nullopt;
}

int TableDef::FieldCount() const {
    return int(TableColumns(Conn(conn_), name_).size());
}

void TableDef::AppendField(const FieldDef& f) {
    if (f.AutoNumber)
        RaiseDb(errDbOperationInvalid,
                QStringLiteral("An AutoNumber field cannot be added to an existing table."));
    if (FieldByName(f.Name))
        RaiseDb(errDbFieldExists, QStringLiteral("Cannot define field '%1' more than once.").arg(f.Name));
    Connection& c = Conn(conn_);
    Statement st(c, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(QuoteIdent(name_), ColumnSql(f)));
    c.ForgetSchema();
    st.Step();
}

} // namespace rt::db

#include "core/StandardDAOFunctions.h"

namespace StandardDAOFunctions {

using rt::db::FieldDef;

bool FieldExists(rt::db::Database& db, const QString& table, const QString& field) {
    for (const FieldDef& f : db.TableDefs(table).Fields()) {
        if (f.Name.toUpper() == field.toUpper())
            return true;
    }
    return false;
}

void AddField(rt::db::Database& db, const QString& table, const QString& field, int fieldType, int size) {
    FieldDef f;
    f.Name = field;
    f.Type = fieldType;
    f.Size = size;
    f.AllowZeroLength = fieldType == rt::db::dbText || fieldType == rt::db::dbMemo;
    db.TableDefs(table).AppendField(f);
}

bool AddFieldWithDefault(rt::db::Database& db, const QString& table, const QString& field, int fieldType,
                         const QVariant& defaultValue, bool allowZeroLength) {
    QVariant value = defaultValue;
    if (!value.isNull() && value.toString().isEmpty())
        value = QStringLiteral("''");
    rt::db::TableDef def = db.TableDefs(table);
    for (const FieldDef& f : def.Fields()) {
        if (f.Name == field)
            return false;
    }
    FieldDef f;
    f.Name = field;
    f.Type = fieldType;
    if (!value.isNull())
        f.DefaultValue = value.toString();
    f.AllowZeroLength = allowZeroLength && (fieldType == rt::db::dbText || fieldType == rt::db::dbMemo);
    def.AppendField(f);
    if (!value.isNull()) {
        db.Execute(
            QStringLiteral("UPDATE %1 SET %2 = ?").arg(rt::db::QuoteName(table), rt::db::QuoteName(field)),
            {rt::db::DefaultLiteralValue(value.toString())});
    }
    return true;
}

} // namespace StandardDAOFunctions

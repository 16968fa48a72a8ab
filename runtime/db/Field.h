#pragma once

// One column of a record set's current row: its name, type and value.

#include "runtime/db/DbTypes.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <cstdint>

namespace rt::db {

class Database;
class Recordset;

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

} // namespace rt::db

#pragma once

// A table's definition: its columns in order, read from the file; columns are added through it.

#include "runtime/db/DbTypes.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace rt::db {

class Connection; // one keyed handle per (file, password), shared
class Database;

// A field definition, made alone and then appended to a table definition.
struct FieldDef {
    QString Name;
    int Type = dbText;
    int Size = 0; // text width; 0 = engine default (255)
    bool AllowZeroLength = true;
    std::optional<QString> DefaultValue; // SQL literal text as given, e.g. "0", "''", "'abc'"
    bool AutoNumber = false;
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

} // namespace rt::db

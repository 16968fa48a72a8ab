#pragma once

// The rows of a table or query, read and written one current row at a time. Opened by a Database.

#include "runtime/db/Field.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>

namespace rt::db {

class Database;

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

} // namespace rt::db

#pragma once

// A fresh plan database for a test: made from data/schema.sql in a temporary folder of its own,
// keyed with the default database password. Older files for upgrade tests are made from it by
// taking tables or columns away.

#include "runtime/db/Database.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace test_support {

QString SchemaPath(); // data/schema.sql of the source tree

class PlanDbFixture {
public:
    // fileName may name a subfolder, such as "Databases/tvn.mdb".
    explicit PlanDbFixture(const QString& fileName = QStringLiteral("tvn.mdb"));
    ~PlanDbFixture(); // closes the shared handle before the folder goes
    PlanDbFixture(const PlanDbFixture&) = delete;
    PlanDbFixture& operator=(const PlanDbFixture&) = delete;

    const QString& Path() const { return path_; }
    QString Folder() const { return dir_.path(); }
    static QString Password(); // the default database password
    std::unique_ptr<rt::db::Database> Open() const;

    // Older files: a table rebuilt without some of its columns (their data goes), or a table dropped.
    void DropColumns(const QString& table, const QStringList& columns);
    void DropTable(const QString& table);
    // Stores enough plans to fill several pages, then overwrites part of the last page as a disk
    // fault would. The file still opens and its tables are still listed.
    void DamageOneDataPage();

private:
    QTemporaryDir dir_;
    QString path_;
};

} // namespace test_support

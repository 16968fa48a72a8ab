#include "updatecheck/clsADOX.h"

#include "runtime/db/Database.h"
#include "updatecheck/modMain.h"

namespace larkspur {

namespace {

const QString kVersionTable = QStringLiteral("tblVersion");

rt::db::FieldDef Column(const QString& name, int type) {
    rt::db::FieldDef column;
    column.Name = name;
    column.Type = type;
    return column;
}

} // namespace

bool clsADOX::FindTableVersionWithinDatabase() {
    // The exact name the databases spell the version table with.
    const bool found = modMain::Connection().TableNames().contains(kVersionTable, Qt::CaseSensitive);
    if (!found) {
        CreateVersionTable();
        modMain::InsertVersionRecord();
    }
    return found;
}

void clsADOX::CreateVersionTable() {
    // One statement: the table never exists without its columns. The text column keeps the engine's
    // default width.
    modMain::Connection().CreateTableDef(kVersionTable, {Column(QStringLiteral("verID"), rt::db::dbText),
                                                         Column(QStringLiteral("verDate"), rt::db::dbDate),
                                                         Column(QStringLiteral("verIDAA"), rt::db::dbLong)});
}

} // namespace larkspur

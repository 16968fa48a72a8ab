#include "updatecheck/clsADOX.h"

#include "runtime/db/Database.h"
#include "runtime/error/RuntimeError.h"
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
    if (VersionTableFound())
        return true;
    try {
        CreateVersionTable();
    } catch (const rt::RuntimeError&) {
        // Another check, a thread of this program's or another program's, made it since the look: the
        // table is there, with that check's stamp, and this check goes on as with any table found.
        if (VersionTableFound())
            return true;
        throw;
    }
    modMain::InsertVersionRecord();
    return false;
}

bool clsADOX::VersionTableFound() {
    // The exact name the databases spell the version table with.
    return modMain::Connection().TableNames().contains(kVersionTable, Qt::CaseSensitive);
}

void clsADOX::CreateVersionTable() {
    // One statement: the table never exists without its columns. The text column keeps the engine's
    // default width.
    modMain::Connection().CreateTableDef(kVersionTable, {Column(QStringLiteral("verID"), rt::db::dbText),
                                                         Column(QStringLiteral("verDate"), rt::db::dbDate),
                                                         Column(QStringLiteral("verIDAA"), rt::db::dbLong)});
}

} // namespace larkspur

#include "tests/support/PlanDbFixture.h"

#include "core/PlanDatabase.h"
#include "runtime/error/RuntimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace test_support {

QString SchemaPath() {
    return QStringLiteral(TORVANE_SCHEMA_SQL);
}

QString PlanDbFixture::Password() {
    return QString::fromLatin1(core::kDefaultDatabasePassword);
}

PlanDbFixture::PlanDbFixture(const QString& fileName) {
    if (!dir_.isValid())
        throw std::runtime_error("no temporary folder for the plan database");
    path_ = dir_.filePath(fileName);
    QDir().mkpath(QFileInfo(path_).path());
    QFile schema(SchemaPath());
    if (!schema.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + SchemaPath().toStdString());
    auto db = rt::db::Database::Create(path_, Password());
    db->ExecuteScript(QString::fromUtf8(schema.readAll()));
}

PlanDbFixture::~PlanDbFixture() {
    rt::db::Database::ReleaseFile(path_);
}

std::unique_ptr<rt::db::Database> PlanDbFixture::Open() const {
    return rt::db::Database::Open(path_, Password());
}

void PlanDbFixture::DropColumns(const QString& table, const QStringList& columns) {
    auto db = Open();
    std::vector<rt::db::FieldDef> kept;
    QStringList names;
    for (const rt::db::FieldDef& f : db->TableDefs(table).Fields()) {
        if (columns.contains(f.Name, Qt::CaseInsensitive))
            continue;
        kept.push_back(f);
        names << rt::db::QuoteName(f.Name);
    }
    const QString rebuilt = table + QStringLiteral("_rebuilt");
    rt::db::Transaction tx(*db);
    db->CreateTableDef(rebuilt, kept);
    const QString list = names.join(QStringLiteral(", "));
    db->Execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3")
                    .arg(rt::db::QuoteName(rebuilt), list, rt::db::QuoteName(table)));
    db->Execute(QStringLiteral("DROP TABLE %1").arg(rt::db::QuoteName(table)));
    db->Execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2")
                    .arg(rt::db::QuoteName(rebuilt), rt::db::QuoteName(table)));
    tx.Commit();
}

void PlanDbFixture::DropTable(const QString& table) {
    Open()->Execute(QStringLiteral("DROP TABLE %1").arg(rt::db::QuoteName(table)));
}

void PlanDbFixture::DamageOneDataPage() {
    {
        auto db = Open();
        rt::db::Transaction tx(*db);
        for (int i = 0; i < 40; ++i)
            db->Execute(QStringLiteral("INSERT INTO tblCustomer (cuName, EmName) VALUES (?, ?)"),
                        {QString(200, QLatin1Char('a' + i % 26)), QStringLiteral("Employee")});
        tx.Commit();
    }
    rt::db::Database::ReleaseFile(path_);
    QFile f(path_);
    constexpr qint64 kPageSize = 1024; // the encrypted file's page size
    if (!f.open(QIODevice::ReadWrite) || f.size() < 8 * kPageSize)
        throw std::runtime_error("cannot damage " + path_.toStdString());
    f.seek(f.size() - kPageSize + 200);
    f.write(QByteArray(32, '\x55'));
}

} // namespace test_support

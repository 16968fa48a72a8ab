// The staged plan database is the program's default database: the build makes it once and never
// replaces it, so a plan saved there survives a rebuild with a changed schema.

#include "tests/model/PlanFixture.h"

#include "core/modMain_Database.h"
#include "model/clsCustomer.h"
#include "tests/support/PlanDbFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>

using namespace modeltest;

namespace {

QByteArray FileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Runs the build's database tool as the build runs it for the staged plan database.
void MakeStagedDatabase(const QString& script, const QString& out) {
    QProcess tool;
    tool.start(QStringLiteral(TORVANE_MAKEDB), {QStringLiteral("--keyed"), script, out});
    ASSERT_TRUE(tool.waitForFinished(60000));
    ASSERT_EQ(tool.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
}

} // namespace

TEST_F(PlanFixture, PlanSavedInTheStagedDatabaseSurvivesARebuildWithAnotherSchema) {
    QDir(dir.path()).mkpath(QStringLiteral("Databases"));
    const QString staged = dir.filePath(QStringLiteral("Databases/tvn.mdb"));
    MakeStagedDatabase(test_support::SchemaPath(), staged);

    gDatabasePath = staged;
    modMain::CheckDatabase();
    clsTVN& plan = NewPlanner();
    FillPlan(plan);
    ASSERT_TRUE(plan.SaveEntirePlan());
    const int32_t id = plan.Customer().ID();
    gPlanner.reset();
    rt::db::Database::ReleaseFile(staged);
    const QByteArray saved = FileHash(staged);

    // The next build comes with a schema whose customer table has grown a column.
    QFile schema(test_support::SchemaPath());
    ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
    QByteArray changed = schema.readAll();
    ASSERT_TRUE(changed.contains("CREATE TABLE tblCustomer ("));
    changed.replace("CREATE TABLE tblCustomer (", "CREATE TABLE tblCustomer (\n  cuAddedLater TEXT(50),");
    const QString changedPath = dir.filePath(QStringLiteral("schema.sql"));
    QFile out(changedPath);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(changed);
    out.close();
    MakeStagedDatabase(changedPath, staged);

    EXPECT_EQ(FileHash(staged), saved);
    EXPECT_FALSE(QFile::exists(staged + QStringLiteral(".part")));
    // The next start finds the plan where it was saved.
    modMain::CheckDatabase();
    clsTVN& again = NewPlanner();
    ASSERT_TRUE(again.LoadCustomer(id));
    EXPECT_EQ(again.Customer().CustomerName(), "Acme Ltd");
    EXPECT_FALSE(Db()->TableDefs(QStringLiteral("tblCustomer")).FieldByName(QStringLiteral("cuAddedLater")));
    EXPECT_TRUE(ErrorReports().isEmpty()) << ErrorReports().join("\n").toStdString();
}

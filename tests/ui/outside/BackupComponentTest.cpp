// Backing up and restoring a plan database, and the backups refused before anything is replaced.

#include "tests/support/RawDatabase.h"
#include "tests/support/WalkTexts.h"
#include "tests/ui/outside/BackupComponentFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <cstdio>
#include <functional>

#include <gtest/gtest.h>

namespace backuptest {
namespace {

// A backup that cannot be written names the file the user chose, never the program's temporary one.
TEST_F(BackupComponentTest, AFailedBackupNamesTheChosenFile) {
    answer = elsewhere.filePath("missing/copy.mdb");
    EXPECT_FALSE(Run(BackupComponent::Backup, plan.Path()));
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_TRUE(boxes.Calls[0].prompt.startsWith("The backup could not be made: "))
        << boxes.Calls[0].prompt.toStdString();
    EXPECT_FALSE(boxes.Calls[0].prompt.contains(".partial")) << boxes.Calls[0].prompt.toStdString();
    EXPECT_FALSE(QFile::exists(answer));
}

// A backup taken, the database changed, the backup restored: every plan comes back as it was.
TEST_F(BackupComponentTest, BackupThenRestoreGivesBackEveryPlan) {
    answer = elsewhere.filePath("copy.mdb");
    ASSERT_TRUE(Run(BackupComponent::Backup, plan.Path()));
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_TRUE(chosen[0].startsWith("0 " + plan.Folder() + "/tvn backup ")) << chosen[0].toStdString();
    EXPECT_FALSE(Bytes(answer).startsWith("SQLite format 3")) << "the backup is keyed as the database is";
    EXPECT_FALSE(QFile::exists(answer + ".partial"));

    {
        auto db = plan.Open();
        db->Execute("DELETE FROM tblCustomer");
        db->Execute("INSERT INTO tblCustomer (cuName, CuCreated) VALUES ('Later', '2024-04-01')");
    }
    ASSERT_TRUE(Run(BackupComponent::Restore, plan.Path()));
    EXPECT_EQ(Employers(plan.Path()), QStringList({"Acme Ltd", "Bloggs & Co", "Cedar plc"}));
    ASSERT_EQ(boxes.Calls.size(), 2u);
    EXPECT_EQ(boxes.Calls[1].title, "Restore");
    EXPECT_EQ(boxes.Calls[1].icon, rt::ui::Icon::Information);
}

// Files that are not plan databases opening with the password are refused, and the database is
// left byte for byte as it was.
TEST_F(BackupComponentTest, RestoreRefusesFilesThatAreNotPlanDatabases) {
    const QString text = elsewhere.filePath("notes.mdb");
    Write(text, "not a database at all");
    const QString otherKey = elsewhere.filePath("other key.mdb");
    Database::Create(otherKey, "another password")->ExecuteScript("CREATE TABLE tblCustomer (CuID INTEGER);");
    Database::ReleaseFile(otherKey);
    const QString noPlanTables = elsewhere.filePath("other data.mdb");
    Database::Create(noPlanTables, PlanDbFixture::Password())
        ->ExecuteScript("CREATE TABLE Models (ID INTEGER);");
    Database::ReleaseFile(noPlanTables);

    const struct {
        QString file;
        const char* reason;
    } rows[] = {
        {text, "not a plan database, or it was saved with another password"},
        {otherKey, "not a plan database, or it was saved with another password"},
        {noPlanTables, "It is not a plan database."},
        {elsewhere.filePath("missing.mdb"), "could not be found"},
    };
    const QByteArray before = Bytes(plan.Path());
    for (const auto& r : rows) {
        SCOPED_TRACE(r.file.toStdString());
        boxes.Calls.clear();
        answer = r.file;
        EXPECT_FALSE(Run(BackupComponent::Restore, plan.Path()));
        ASSERT_EQ(boxes.Calls.size(), 1u);
        EXPECT_TRUE(boxes.Calls[0].prompt.contains(r.reason)) << boxes.Calls[0].prompt.toStdString();
        EXPECT_EQ(Bytes(plan.Path()), before);
    }
    EXPECT_EQ(Employers(plan.Path()).size(), 3);
}

// A backup holding SQL of another program's (its owner may be any colleague) is refused, naming it and what
// it holds, and nothing of it runs: the database stays byte for byte as it was.
TEST_F(BackupComponentTest, ABackupHoldingSqlOfItsOwnIsNotRestored) {
    const struct {
        const char* what;
        const char* script;
        const char* reason;
    } rows[] = {
        {"trigger", "CREATE TRIGGER colleague AFTER INSERT ON tblFirm BEGIN DELETE FROM tblCustomer; END;",
         "holds a trigger, \"colleague\", which Torvane never puts in a database"},
        {"view", "CREATE VIEW colleague AS SELECT * FROM tblCustomer;", "holds a view, \"colleague\""},
        {"rewritten schema",
         "CREATE TABLE t9 (a LONG); PRAGMA writable_schema = ON;"
         "UPDATE sqlite_master SET sql = 'CREATE TABLE t9 AS SELECT 1' WHERE name = 't9';",
         "not a plan database, or it was saved with another password"},
    };
    const QByteArray before = Bytes(plan.Path());
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        PlanDbFixture backup;
        Database::ReleaseFile(backup.Path());
        ASSERT_EQ(test_support::RunRaw(backup.Path(), PlanDbFixture::Password().toUtf8(), r.script),
                  QString());
        boxes.Calls.clear();
        answer = backup.Path();
        EXPECT_FALSE(Run(BackupComponent::Restore, plan.Path()));
        ASSERT_EQ(boxes.Calls.size(), 1u);
        EXPECT_TRUE(boxes.Calls[0].prompt.startsWith("Nothing was restored from\n" + backup.Path()))
            << boxes.Calls[0].prompt.toStdString();
        EXPECT_TRUE(boxes.Calls[0].prompt.contains(r.reason)) << boxes.Calls[0].prompt.toStdString();
        EXPECT_EQ(Bytes(plan.Path()), before);
    }
}

// Nothing to work on, the user cancelling, or a choice that names the database itself.
TEST_F(BackupComponentTest, RefusalsBeforeAnyCopy) {
    EXPECT_FALSE(Run(BackupComponent::Backup, ""));
    EXPECT_TRUE(chosen.isEmpty());
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_TRUE(boxes.Calls[0].prompt.contains("Database Setting"));

    boxes.Calls.clear();
    answer.clear();
    EXPECT_FALSE(Run(BackupComponent::Backup, plan.Path()));
    EXPECT_FALSE(Run(BackupComponent::Restore, plan.Path()));
    EXPECT_TRUE(boxes.Calls.empty());

    const QByteArray before = Bytes(plan.Path());
    answer = plan.Path();
    EXPECT_FALSE(Run(BackupComponent::Backup, plan.Path()));
    EXPECT_FALSE(Run(BackupComponent::Restore, plan.Path()));
    EXPECT_EQ(boxes.Calls.size(), 2u);
    EXPECT_EQ(Bytes(plan.Path()), before);
}

// A plan database not there to back up is told as the walk to it found it: simply missing, or a link at its
// name that leads nowhere, with where it points. Nothing is asked of the user.
TEST_F(BackupComponentTest, ADatabaseNotThereIsToldAsTheWalkFoundIt) {
    const QString dead = elsewhere.filePath("tvn.mdb");
    ASSERT_TRUE(QFile::link(elsewhere.filePath("gone.mdb"), dead));
    const struct {
        QString database;
        QString box;
    } rows[] = {
        {elsewhere.filePath("missing.mdb"),
         "The plan database could not be found:\n" + elsewhere.filePath("missing.mdb")},
        {dead, "The plan database could not be found:\n" + dead + "\n" +
                   test_support::DeadLinkText(dead, elsewhere.filePath("gone.mdb"))},
    };
    answer = elsewhere.filePath("copy.mdb");
    for (const auto& r : rows) {
        SCOPED_TRACE(r.database.toStdString());
        boxes.Calls.clear();
        EXPECT_FALSE(Run(BackupComponent::Backup, r.database));
        ASSERT_EQ(boxes.Calls.size(), 1u);
        EXPECT_EQ(boxes.Calls[0].prompt, r.box);
        EXPECT_TRUE(chosen.isEmpty());
        EXPECT_FALSE(QFile::exists(answer));
    }
}

// A backup whose tables read but whose pages are damaged is refused before anything is replaced, saying
// so; the database stays byte for byte as it was and nothing is left beside it.
TEST_F(BackupComponentTest, ADamagedBackupIsRefusedAndTheDatabaseKept) {
    PlanDbFixture damaged;
    damaged.DamageOneDataPage();
    const QByteArray before = Bytes(plan.Path());
    answer = damaged.Path();
    EXPECT_FALSE(Run(BackupComponent::Restore, plan.Path()));
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_TRUE(boxes.Calls[0].prompt.startsWith("Nothing was restored from\n" + damaged.Path()))
        << boxes.Calls[0].prompt.toStdString();
    EXPECT_TRUE(boxes.Calls[0].prompt.contains("damaged")) << boxes.Calls[0].prompt.toStdString();
    EXPECT_EQ(Bytes(plan.Path()), before);
    EXPECT_EQ(QDir(plan.Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"tvn.mdb"});
}

// The restore's own check, reached without the main window's before it: another copy that opened the
// database after that check still stops the restore, and the file it has open stays in place.
TEST_F(BackupComponentTest, RestoreRefusesWhileAnotherCopyHasTheDatabaseOpen) {
    const QString backup = elsewhere.filePath("copy.mdb");
    ASSERT_TRUE(QFile::copy(plan.Path(), backup));
    QProcess other;
    other.start(QStringLiteral(TORVANE_HOLD_PLAN_DATABASE), {plan.Path(), PlanDbFixture::Password()});
    ASSERT_TRUE(other.waitForReadyRead(10000)) << other.readAllStandardError().toStdString();
    ASSERT_EQ(other.readLine(), QByteArray("open\n"));
    const auto before = Database::IdentityOf(plan.Path());

    BackupComponent component;
    component.SetRestoreSource(backup);
    QVariant result;
    EXPECT_FALSE(component.BackupOrRestore(BackupComponent::Restore, "Torvane", plan.Path(), "tvn.mdb",
                                           "tvn.mdb", PlanDbFixture::Password(), "Torvane", result));
    EXPECT_FALSE(result.toBool());
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_TRUE(boxes.Calls[0].prompt.contains("open in another copy"))
        << boxes.Calls[0].prompt.toStdString();
    EXPECT_EQ(Database::IdentityOf(plan.Path()), before);
    EXPECT_TRUE(chosen.isEmpty()) << "the source was chosen beforehand";
    other.closeWriteChannel();
    EXPECT_TRUE(other.waitForFinished(10000));
}

// The backup passed the checks, then its owner changed it before the restore copied it (into a keyed
// database, but of no plans): by putting another file in its place, which the open refuses, or by writing
// the other file's bytes into the backup itself, which only the check of the copy finds. Nothing is
// restored either way, and the database keeps its plans.
TEST_F(BackupComponentTest, ABackupChangedAfterItsCheckIsNotRestored) {
    const QString backup = elsewhere.filePath("copy.mdb");
    const QString other = elsewhere.filePath("other.mdb");
    {
        auto db = Database::Create(other, PlanDbFixture::Password());
        db->Execute("CREATE TABLE notes (line TEXT)");
        db->Execute("INSERT INTO notes VALUES ('not a plan')");
    }
    Database::ReleaseFile(other);
    const QByteArray otherBytes = Bytes(other);
    {
        auto db = plan.Open();
        db->Execute("INSERT INTO tblCustomer (cuName, CuCreated) VALUES ('Dale Ltd', '2024-04-01')");
    }
    Database::ReleaseFile(plan.Path());
    const QByteArray before = Bytes(plan.Path());
    const struct {
        const char* how;
        bool sameFile;
        std::function<void()> change;
    } rows[] = {
        {"another file renamed over it", false,
         [&] {
             ASSERT_EQ(
                 std::rename(QFile::encodeName(other).constData(), QFile::encodeName(backup).constData()), 0);
         }},
        {"rewritten in place", true,
         [&] {
             QFile f(backup);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             ASSERT_EQ(f.write(otherBytes), otherBytes.size());
         }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.how);
        QFile::remove(backup);
        ASSERT_TRUE(QFile::copy(plan.Path(), backup));
        Write(other, otherBytes);
        const auto backupFile = Database::IdentityOf(backup);
        boxes.Calls.clear();
        answer = backup;
        {
            // The backup's owner changes it between the restore's look at it and its copy of it.
            const ColleagueAtOpen::When isBackup = ColleagueAtOpen::FileAt(backup);
            int opens = 0;
            ColleagueAtOpen change(
                [&](const QByteArray& name, int flags) { return isBackup(name, flags) && ++opens == 2; },
                r.change);
            EXPECT_FALSE(Run(BackupComponent::Restore, plan.Path()));
            EXPECT_TRUE(change.Acted());
        }
        EXPECT_EQ(Bytes(backup), otherBytes);
        EXPECT_EQ(Database::IdentityOf(backup) == backupFile, r.sameFile);
        ASSERT_EQ(boxes.Calls.size(), 1u);
        EXPECT_EQ(boxes.Calls[0].prompt,
                  "The restore failed; the plan database was left as it was. The backup "
                  "changed while it was read. Restore it again.");
        EXPECT_EQ(Bytes(plan.Path()), before);
        EXPECT_EQ(Employers(plan.Path()), QStringList({"Acme Ltd", "Bloggs & Co", "Cedar plc", "Dale Ltd"}));
        Database::ReleaseFile(plan.Path());
    }
}

} // namespace
} // namespace backuptest

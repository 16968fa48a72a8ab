#include "ui/outside/BackupComponent.h"
#include "runtime/db/Database.h"
#include "runtime/ui/MessageBox.h"
#include "tests/support/PlanDbFixture.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using rt::db::Database;
using test_support::PlanDbFixture;

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList Employers(const QString& path) {
    QStringList names;
    auto db = Database::Open(path, PlanDbFixture::Password());
    auto rs =
        db->OpenRecordset("SELECT cuName FROM tblCustomer ORDER BY CuID", rt::db::RecordsetType::Snapshot);
    for (; !rs->AtEOF(); rs->MoveNext())
        names << rs->Fields("cuName").AsString();
    return names;
}

class BackupComponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        boxes.DefaultReply = rt::ui::Answer::OK;
        auto db = plan.Open();
        for (const char* name : {"Acme Ltd", "Bloggs & Co", "Cedar plc"})
            db->Execute("INSERT INTO tblCustomer (cuName, CuCreated) VALUES (?, '2024-03-01')",
                        {QString(name)});
        BackupComponent::SetFileChooser([this](int16_t mode, const QString& suggested) {
            chosen << QStringLiteral("%1 %2").arg(mode).arg(suggested);
            return answer;
        });
    }
    void TearDown() override {
        BackupComponent::SetFileChooser({});
        Database::ReleaseFile(plan.Path());
    }
    bool Run(int16_t mode, const QString& path) {
        QVariant result;
        return BackupComponent().BackupOrRestore(mode, "Torvane", path, "tvn.mdb", "tvn.mdb",
                                                 PlanDbFixture::Password(), "Torvane", result);
    }

    rt::ui::RecordingMessageBoxService boxes;
    PlanDbFixture plan;
    QTemporaryDir elsewhere;
    QStringList chosen;
    QString answer;
};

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
    {
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a database at all");
    }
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

} // namespace

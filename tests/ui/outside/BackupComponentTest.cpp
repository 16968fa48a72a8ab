#include "ui/outside/BackupComponent.h"
#include "runtime/db/Database.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/ui/MessageBox.h"
#include "tests/support/Files.h"
#include "tests/support/PlanDbFixture.h"
#include "tests/support/RawDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <functional>
#include <iostream>
#include <new>
#include <optional>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sqlite3.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using rt::db::Database;
using test_support::Bytes;
using test_support::LinkStat;
using test_support::PlanDbFixture;
using test_support::Write;

QStringList Employers(const QString& path) {
    QStringList names;
    auto db = Database::Open(path, PlanDbFixture::Password());
    auto rs =
        db->OpenRecordset("SELECT cuName FROM tblCustomer ORDER BY CuID", rt::db::RecordsetType::Snapshot);
    for (; !rs->AtEOF(); rs->MoveNext())
        names << rs->Fields("cuName").AsString();
    return names;
}

void SetOwnership(const QString& path, mode_t mode, gid_t group) {
    ASSERT_EQ(::chown(QFile::encodeName(path).constData(), uid_t(-1), group), 0) << path.toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

// A group of this user's other than its own, to tell a kept group from a new file's default; root may
// give any group, and 65534 (nogroup on Debian) needs no entry to be given.
std::optional<gid_t> AnotherGroup() {
    if (::geteuid() == 0)
        return gid_t(65534);
    gid_t groups[64];
    const int n = ::getgroups(64, groups);
    for (int i = 0; i < n; ++i)
        if (groups[i] != ::getegid())
            return groups[i];
    return std::nullopt;
}

// A colleague who acts at one moment of a backup or restore: SQLite's file layer as the default, passing
// every call to the real one, with act run once, just before SQLite opens the first database file for
// which when (its name and open flags) answers true.
class ColleagueAtOpen {
public:
    using When = std::function<bool(const QByteArray& name, int flags)>;
    ColleagueAtOpen(When when, std::function<void()> act) : when_(std::move(when)), act_(std::move(act)) {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = "colleague-at-open";
        vfs_.pAppData = this;
        vfs_.xOpen = &Open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~ColleagueAtOpen() { sqlite3_vfs_unregister(&vfs_); }
    ColleagueAtOpen(const ColleagueAtOpen&) = delete;
    ColleagueAtOpen& operator=(const ColleagueAtOpen&) = delete;
    bool Acted() const { return acted_; }

    // The scratch copy every backup and restore makes, the first database SQLite creates.
    static When ScratchCopyMade() {
        return [](const QByteArray&, int flags) { return (flags & SQLITE_OPEN_CREATE) != 0; };
    }
    // The file at path as it stands now, told by what the library's own look at the name it opens finds:
    // the program hands the library a name of its own for a checked folder, never the path.
    static When FileAt(const QString& path) {
        sqlite3_vfs* vfs = sqlite3_vfs_find(nullptr);
        const auto look =
            reinterpret_cast<int (*)(const char*, struct stat*)>(vfs->xGetSystemCall(vfs, "stat"));
        const struct stat watched = LinkStat(path);
        return [look, watched](const QByteArray& name, int) {
            struct stat st {};
            return look && look(name.constData(), &st) == 0 && st.st_dev == watched.st_dev &&
                   st.st_ino == watched.st_ino;
        };
    }

private:
    static int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* self = static_cast<ColleagueAtOpen*>(vfs->pAppData);
        if (name && (flags & SQLITE_OPEN_MAIN_DB) && !self->acted_ && self->when_(QByteArray(name), flags)) {
            self->acted_ = true;
            self->act_();
        }
        return self->real_->xOpen(self->real_, name, file, flags, outFlags);
    }

    When when_;
    std::function<void()> act_;
    sqlite3_vfs* real_ = nullptr;
    sqlite3_vfs vfs_{};
    bool acted_ = false;
};

// A colleague in another process exchanging two names in a folder (the team's folder and a link), as fast as
// it can while told to run; paused, or stopped, it leaves each where it began.
class FolderSwapper {
public:
    FolderSwapper(const QString& a, const QString& b) : a_(QFile::encodeName(a)), b_(QFile::encodeName(b)) {
        void* shared = ::mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE,
                              MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (shared == MAP_FAILED)
            return;
        command_ = new (shared) std::atomic<int>(kPaused);
        child_ = ::fork();
        if (child_ == 0)
            ::_exit(Swap());
    }
    ~FolderSwapper() {
        Stop();
        if (command_)
            ::munmap(command_, sizeof(std::atomic<int>));
    }
    FolderSwapper(const FolderSwapper&) = delete;
    FolderSwapper& operator=(const FolderSwapper&) = delete;

    bool Started() const { return child_ > 0; }
    void Run() { command_->store(kRun); }
    // Returns once both names are back where they began.
    void Pause() {
        command_->store(kPause);
        while (command_->load() == kPause)
            ::usleep(100);
    }
    // True when the colleague ran to the end.
    bool Stop() {
        if (child_ <= 0)
            return false;
        command_->store(kStop);
        int status = 0;
        const bool waited = ::waitpid(child_, &status, 0) == child_;
        child_ = -1;
        return waited && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

private:
    enum : int { kRun, kPause, kPaused, kStop };
    // The child's loop: system calls only.
    int Swap() {
        bool swapped = false;
        for (;;) {
            const int now = command_->load();
            if (now == kRun || swapped) {
                if (::renameat2(AT_FDCWD, a_.constData(), AT_FDCWD, b_.constData(), RENAME_EXCHANGE) != 0)
                    return 1;
                swapped = !swapped;
            } else if (now == kStop) {
                return 0;
            } else {
                if (now == kPause)
                    command_->store(kPaused);
                ::usleep(100);
            }
        }
    }

    QByteArray a_;
    QByteArray b_;
    std::atomic<int>* command_ = nullptr;
    pid_t child_ = -1;
};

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

    // The team's folder share/team, which the group may write, in the team's shared folder (with the sticky
    // bit), holding a copy of the plan database, and beside it share/planted, a colleague's link to folder
    // for them to swap in: the copy's path.
    QString TeamFolderBeside(const QString& folder) {
        const QString share = elsewhere.filePath("share");
        const QString team = share + "/team";
        EXPECT_TRUE(QDir().mkpath(team));
        SetOwnership(share, 03770, LinkStat(share).st_gid);
        SetOwnership(team, 02770, LinkStat(team).st_gid);
        EXPECT_TRUE(QFile::copy(plan.Path(), team + "/tvn.mdb"));
        EXPECT_TRUE(QFile::link(folder, share + "/planted"));
        if (::geteuid() == 0) {
            EXPECT_EQ(::lchown(QFile::encodeName(share + "/planted").constData(), 65534, 65534), 0);
        }
        return team + "/tvn.mdb";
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

// Whatever a colleague leaves under the names a backup or restore might once have used beside the file
// (a link to someone's private file, a folder) neither stops it nor is followed: the backup and the
// database are plain files of their own, and what the link named is untouched.
TEST_F(BackupComponentTest, NamesPlantedBesideTheFileAreNeitherFollowedNorInTheWay) {
    const QString victim = elsewhere.filePath("private.txt");
    Write(victim, "private");
    const QString backup = elsewhere.filePath("copy.mdb");
    const struct {
        const char* what;
        std::function<bool(const QString&)> plant;
    } plants[] = {
        {"a link", [&](const QString& at) { return QFile::link(victim, at); }},
        {"a folder", [](const QString& at) { return QDir().mkdir(at); }},
    };
    for (const auto& p : plants) {
        SCOPED_TRACE(p.what);
        for (const QString& at : {backup + ".partial", plan.Path() + ".partial"}) {
            QFile::remove(at);
            QDir(at).removeRecursively();
            ASSERT_TRUE(p.plant(at));
        }
        QFile::remove(backup);
        boxes.Calls.clear();
        answer = backup;
        EXPECT_TRUE(Run(BackupComponent::Backup, plan.Path()));
        EXPECT_TRUE(Run(BackupComponent::Restore, plan.Path()));
        EXPECT_TRUE(S_ISREG(LinkStat(backup).st_mode));
        EXPECT_TRUE(S_ISREG(LinkStat(plan.Path()).st_mode));
        EXPECT_EQ(Employers(plan.Path()), QStringList({"Acme Ltd", "Bloggs & Co", "Cedar plc"}));
        EXPECT_EQ(Bytes(victim), "private");
        ASSERT_EQ(boxes.Calls.size(), 2u);
        EXPECT_EQ(boxes.Calls[1].icon, rt::ui::Icon::Information) << boxes.Calls[1].prompt.toStdString();
    }
}

// What a colleague may put at the database's name in the team's folder (others may write there): a link
// to a file of the user's, a pipe, a folder. The restore, and the main window's check before it, refuse at
// once with a box naming the path and what stands there; nothing is written where a link leads, nothing
// waits on the pipe, and what stands at the name is left as it was.
TEST_F(BackupComponentTest, ARestoreReplacesOnlyARegularFileAtTheDatabasesName) {
    const QString backup = elsewhere.filePath("copy.mdb");
    ASSERT_TRUE(QFile::copy(plan.Path(), backup));
    const QString notes = elsewhere.filePath("notes.txt");
    Write(notes, "the user's private notes");
    Database::ReleaseFile(plan.Path());
    ASSERT_TRUE(QFile::rename(plan.Path(), plan.Folder() + "/moved aside.mdb"));
    SetOwnership(plan.Folder(), 02770, LinkStat(plan.Folder()).st_gid);
    const struct {
        const char* what;
        std::function<bool()> plant;
        mode_t kind;
        QString why;
    } rows[] = {
        {"a link to the user's file", [&] { return QFile::link(notes, plan.Path()); }, S_IFLNK,
         "The link " + plan.Path() +
             " could be changed by other users: other users may write in the folder " + plan.Folder() + "."},
        {"a link to the team's database moved aside",
         [&] { return QFile::link(plan.Folder() + "/moved aside.mdb", plan.Path()); }, S_IFLNK,
         "The link " + plan.Path() + " could be changed by other users"},
        {"a named pipe", [&] { return ::mkfifo(QFile::encodeName(plan.Path()).constData(), 0660) == 0; },
         S_IFIFO, plan.Path() + " is a pipe, not a regular file."},
        {"a folder", [&] { return QDir().mkdir(plan.Path()); }, S_IFDIR,
         plan.Path() + " is a folder, not a regular file."},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(r.plant());
        boxes.Calls.clear();
        EXPECT_TRUE(BackupComponent::RefuseRestoreOver(plan.Path()));
        answer = backup;
        EXPECT_FALSE(Run(BackupComponent::Restore, plan.Path()));
        ASSERT_EQ(boxes.Calls.size(), 2u);
        for (const auto& box : boxes.Calls) {
            EXPECT_TRUE(
                box.prompt.startsWith("Nothing was restored: the plan database\n" + plan.Path() + "\n"))
                << box.prompt.toStdString();
            EXPECT_TRUE(box.prompt.contains(r.why)) << box.prompt.toStdString();
            EXPECT_EQ(box.icon, rt::ui::Icon::Exclamation);
        }
        EXPECT_EQ(LinkStat(plan.Path()).st_mode & S_IFMT, r.kind);
        EXPECT_EQ(Bytes(notes), "the user's private notes");
        EXPECT_EQ(Bytes(plan.Folder() + "/moved aside.mdb"), Bytes(backup));
        QFile::remove(plan.Path());
        QDir(plan.Path()).removeRecursively();
    }
    SetOwnership(plan.Folder(), 0700, LinkStat(plan.Folder()).st_gid);
}

// The user's own link, in a folder only this user may change, to the team's database in its shared
// folder is followed: the team's file is restored, and the link stays a link.
TEST_F(BackupComponentTest, ARestoreFollowsTheUsersOwnLinkToTheTeamsFile) {
    answer = elsewhere.filePath("copy.mdb");
    ASSERT_TRUE(Run(BackupComponent::Backup, plan.Path()));
    {
        auto db = plan.Open();
        db->Execute("DELETE FROM tblCustomer");
    }
    SetOwnership(plan.Folder(), 02770, LinkStat(plan.Folder()).st_gid);
    const QString mine = elsewhere.filePath("tvn.mdb");
    ASSERT_TRUE(QFile::link(plan.Path(), mine));
    boxes.Calls.clear();
    EXPECT_FALSE(BackupComponent::RefuseRestoreOver(mine));
    EXPECT_TRUE(Run(BackupComponent::Restore, mine));
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].icon, rt::ui::Icon::Information) << boxes.Calls[0].prompt.toStdString();
    EXPECT_EQ(Employers(plan.Path()), QStringList({"Acme Ltd", "Bloggs & Co", "Cedar plc"}));
    EXPECT_TRUE(S_ISLNK(LinkStat(mine).st_mode));
    SetOwnership(plan.Folder(), 0700, LinkStat(plan.Folder()).st_gid);
}

// A colleague who may write in the shared folder above the team's exchanges the team's folder with a link to
// the user's private folder, and back, as fast as they can (another process), while this copy restores the
// team's database again and again. The user's private database is never touched and nothing is left beside
// it; each restore told as done put the backup's plans in the team's file, and each other one left it as it
// was, saying why.
TEST_F(BackupComponentTest, ARestoreNeverReplacesAFileWhereALinkSwappedForItsFolderLeads) {
    const QString backup = elsewhere.filePath("copy.mdb");
    ASSERT_TRUE(QFile::copy(plan.Path(), backup));
    PlanDbFixture mine; // the user's own, in a private folder
    mine.Open()->Execute("DELETE FROM tblCustomer WHERE cuName <> 'Acme Ltd'");
    Database::ReleaseFile(mine.Path());
    SetOwnership(mine.Path(), 0600, LinkStat(mine.Path()).st_gid);
    const QByteArray privateBytes = Bytes(mine.Path());
    const ino_t privateFile = LinkStat(mine.Path()).st_ino;

    const QString database = TeamFolderBeside(mine.Folder());
    const QString team = QFileInfo(database).path();
    const QString planted = elsewhere.filePath("share/planted");
    const auto emptyTeam = [&] {
        Database::Open(database, PlanDbFixture::Password())->Execute("DELETE FROM tblCustomer");
        Database::ReleaseFile(database);
    };
    emptyTeam();

    FolderSwapper colleague(team, planted);
    ASSERT_TRUE(colleague.Started());

    constexpr int kRestores = 40;
    for (int i = 0; i < kRestores; ++i) {
        SCOPED_TRACE(i);
        boxes.Calls.clear();
        answer = backup;
        colleague.Run();
        const bool done = Run(BackupComponent::Restore, database);
        colleague.Pause();
        ASSERT_EQ(boxes.Calls.size(), 1u);
        const auto& box = boxes.Calls[0];
        EXPECT_EQ(Bytes(mine.Path()), privateBytes) << box.prompt.toStdString();
        EXPECT_EQ(LinkStat(mine.Path()).st_ino, privateFile) << box.prompt.toStdString();
        EXPECT_EQ(QDir(mine.Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"tvn.mdb"});
        EXPECT_EQ(QDir(team).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"tvn.mdb"});
        if (done) {
            EXPECT_EQ(box.icon, rt::ui::Icon::Information);
            EXPECT_EQ(Employers(database), QStringList({"Acme Ltd", "Bloggs & Co", "Cedar plc"}));
            emptyTeam();
        } else {
            EXPECT_NE(box.icon, rt::ui::Icon::Information) << box.prompt.toStdString();
            EXPECT_TRUE(
                box.prompt.startsWith("Nothing was restored: the plan database\n" + database + "\n") ||
                box.prompt.startsWith("The restore failed; the plan database was left as it was. "))
                << box.prompt.toStdString();
            EXPECT_EQ(Employers(database), QStringList()) << box.prompt.toStdString();
        }
        Database::ReleaseFile(database);
    }
    EXPECT_TRUE(colleague.Stop()) << "the colleague could not swap the folders";
    // Without the colleague the restore goes through.
    boxes.Calls.clear();
    EXPECT_TRUE(Run(BackupComponent::Restore, database));
    EXPECT_EQ(Employers(database), QStringList({"Acme Ltd", "Bloggs & Co", "Cedar plc"}));
    Database::ReleaseFile(database);
}

// The same colleague swapping while this copy restores and saves in turn, as a user does: nothing of the
// database (its journal included) is ever made outside the team's folder, each save told as done is in the
// team's file afterwards and each told as failed is not, and each restore told as done leaves the backup's
// plans (and the saves since), each other one the plans it found.
TEST_F(BackupComponentTest, RestoresAndSavesUnderASwapLeaveNothingOutsideAndLoseNoWrite) {
    const QString backup = elsewhere.filePath("copy.mdb");
    ASSERT_TRUE(QFile::copy(plan.Path(), backup));
    const QStringList backedUp{"Acme Ltd", "Bloggs & Co", "Cedar plc"};
    PlanDbFixture mine; // the user's own, in a private folder
    Database::ReleaseFile(mine.Path());
    const QByteArray privateBytes = Bytes(mine.Path());

    const QString database = TeamFolderBeside(mine.Folder());
    const QString team = QFileInfo(database).path();
    FolderSwapper colleague(team, elsewhere.filePath("share/planted"));
    ASSERT_TRUE(colleague.Started());

    QStringList expected = backedUp;
    int restored = 0;
    int saved = 0;
    constexpr int kRounds = 40;
    for (int i = 0; i < kRounds; ++i) {
        SCOPED_TRACE(i);
        boxes.Calls.clear();
        answer = backup;
        colleague.Run();
        const bool done = Run(BackupComponent::Restore, database);
        const QString name = QStringLiteral("Save %1").arg(i);
        bool written = false;
        try {
            auto db = Database::OpenByLinkRule(database, PlanDbFixture::Password(), "The plan database");
            db->Execute("INSERT INTO tblCustomer (cuName, CuCreated) VALUES (?, '2024-05-01')", {name});
            written = true;
        } catch (const rt::RuntimeError&) {
        }
        colleague.Pause();
        if (done)
            expected = backedUp;
        if (written)
            expected << name;
        restored += done;
        saved += written;
        EXPECT_EQ(Bytes(mine.Path()), privateBytes);
        EXPECT_EQ(QDir(mine.Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"tvn.mdb"});
        EXPECT_EQ(QDir(team).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"tvn.mdb"});
        EXPECT_EQ(Employers(database), expected)
            << (done ? "restored" : "not restored") << ", " << (written ? "saved" : "not saved");
        Database::ReleaseFile(database);
    }
    EXPECT_TRUE(colleague.Stop()) << "the colleague could not swap the folders";
    std::cout << "[  NOTE    ] " << restored << " of " << kRounds << " restores and " << saved
              << " saves went through\n";
}

// A colleague who may write in the shared folder above the folder the backup goes to swaps that folder for a
// link to a folder of their own while the copy is made: the backup is written in the folder chosen (now under
// another name), as the box says, and nothing lands in the colleague's.
TEST_F(BackupComponentTest, ABackupIsWrittenInTheFolderChosenWhateverIsSwappedForItMeanwhile) {
    const QString share = elsewhere.filePath("share");
    const QString chosenFolder = share + "/backups";
    const QString away = share + "/away";
    const QString theirs = elsewhere.filePath("theirs");
    ASSERT_TRUE(QDir().mkpath(chosenFolder));
    ASSERT_TRUE(QDir().mkpath(theirs));
    SetOwnership(share, 03770, LinkStat(share).st_gid);
    answer = chosenFolder + "/copy.mdb";
    {
        ColleagueAtOpen colleague(ColleagueAtOpen::ScratchCopyMade(), [&] {
            ASSERT_EQ(
                ::rename(QFile::encodeName(chosenFolder).constData(), QFile::encodeName(away).constData()),
                0);
            ASSERT_TRUE(QFile::link(theirs, chosenFolder));
        });
        EXPECT_TRUE(Run(BackupComponent::Backup, plan.Path()));
        EXPECT_TRUE(colleague.Acted());
    }
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].prompt, "The plan database was backed up to\n" + answer);
    EXPECT_EQ(QDir(theirs).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
    EXPECT_EQ(Employers(away + "/copy.mdb"), QStringList({"Acme Ltd", "Bloggs & Co", "Cedar plc"}));
    Database::ReleaseFile(away + "/copy.mdb");
    SetOwnership(share, 0700, LinkStat(share).st_gid);
}

// A colleague who may write in the shared folder above the team's swaps the team's folder for a link to a
// folder of the user's, with a pipe at the database's name, while the restore copies the backup. Every later
// step is taken in the team's folder as it was checked (now under another name): what stands at the name,
// whether another copy has the file open, the replacement and its permissions. Nothing is looked at or
// written where the link leads.
TEST_F(BackupComponentTest, ARestoreTakesEveryStepInTheFolderCheckedWhateverIsSwappedForItDuringTheCopy) {
    const QString backup = elsewhere.filePath("copy.mdb");
    ASSERT_TRUE(QFile::copy(plan.Path(), backup));
    const QString share = elsewhere.filePath("share");
    const QString team = share + "/team";
    const QString away = share + "/away";
    const QString mine = elsewhere.filePath("mine");
    ASSERT_TRUE(QDir().mkpath(team));
    ASSERT_TRUE(QDir().mkpath(mine));
    ASSERT_EQ(::mkfifo(QFile::encodeName(mine + "/tvn.mdb").constData(), 0600), 0);
    const gid_t group = LinkStat(share).st_gid;
    SetOwnership(share, 03770, group);
    SetOwnership(team, 02770, group);
    const QString database = team + "/tvn.mdb";
    ASSERT_TRUE(QFile::copy(plan.Path(), database));
    SetOwnership(database, 0660, group);
    const auto emptyTeam = [&] {
        Database::Open(database, PlanDbFixture::Password())->Execute("DELETE FROM tblCustomer");
        Database::ReleaseFile(database);
    };
    const auto swap = [&] {
        ASSERT_EQ(::rename(QFile::encodeName(team).constData(), QFile::encodeName(away).constData()), 0);
        ASSERT_TRUE(QFile::link(mine, team));
    };
    const auto swapBack = [&] {
        ASSERT_TRUE(QFile::remove(team));
        ASSERT_EQ(::rename(QFile::encodeName(away).constData(), QFile::encodeName(team).constData()), 0);
    };
    const auto mineUntouched = [&] {
        EXPECT_TRUE(S_ISFIFO(LinkStat(mine + "/tvn.mdb").st_mode));
        EXPECT_EQ(QDir(mine).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  QStringList{"tvn.mdb"});
    };
    emptyTeam();
    answer = backup;
    {
        ColleagueAtOpen colleague(ColleagueAtOpen::ScratchCopyMade(), swap);
        EXPECT_TRUE(Run(BackupComponent::Restore, database));
        EXPECT_TRUE(colleague.Acted());
    }
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].icon, rt::ui::Icon::Information) << boxes.Calls[0].prompt.toStdString();
    EXPECT_EQ(Employers(away + "/tvn.mdb"), QStringList({"Acme Ltd", "Bloggs & Co", "Cedar plc"}));
    EXPECT_EQ(LinkStat(away + "/tvn.mdb").st_mode & 07777, 0660u);
    Database::ReleaseFile(away + "/tvn.mdb");
    mineUntouched();
    swapBack();

    // Another copy has the team's file open: the restore is refused, though nothing has open what the link
    // leads to.
    emptyTeam();
    QProcess other;
    other.start(QStringLiteral(TORVANE_HOLD_PLAN_DATABASE), {database, PlanDbFixture::Password()});
    ASSERT_TRUE(other.waitForReadyRead(10000)) << other.readAllStandardError().toStdString();
    ASSERT_EQ(other.readLine(), QByteArray("open\n"));
    boxes.Calls.clear();
    {
        ColleagueAtOpen colleague(ColleagueAtOpen::ScratchCopyMade(), swap);
        EXPECT_FALSE(Run(BackupComponent::Restore, database));
    }
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_TRUE(boxes.Calls[0].prompt.contains("open in another copy"))
        << boxes.Calls[0].prompt.toStdString();
    mineUntouched();
    swapBack();
    other.closeWriteChannel();
    EXPECT_TRUE(other.waitForFinished(10000));
    EXPECT_EQ(Employers(database), QStringList());
    Database::ReleaseFile(database);
    SetOwnership(share, 0700, group);
}

// The check after the replacement, on its own: a colleague who may write in the database's folder puts
// another plan database at its name just as the restored file is opened for that check. What the check
// opened is not the file written, so the restore is rolled back: the database it replaced is put back, and
// the box says what happened.
TEST_F(BackupComponentTest, ARestoreWhoseFileIsReplacedBeforeItsCheckIsRolledBack) {
    const QString backup = elsewhere.filePath("copy.mdb");
    ASSERT_TRUE(QFile::copy(plan.Path(), backup));
    plan.Open()->Execute("DELETE FROM tblCustomer");
    Database::ReleaseFile(plan.Path());
    const QByteArray before = Bytes(plan.Path());
    const QString theirs = plan.Folder() + "/theirs.mdb";
    ASSERT_TRUE(QFile::copy(backup, theirs));
    answer = backup;
    {
        ColleagueAtOpen colleague([](const QByteArray& name, int) { return name.endsWith("/tvn.mdb"); },
                                  [&] {
                                      ASSERT_EQ(::rename(QFile::encodeName(theirs).constData(),
                                                         QFile::encodeName(plan.Path()).constData()),
                                                0);
                                  });
        EXPECT_FALSE(Run(BackupComponent::Restore, plan.Path()));
        EXPECT_TRUE(colleague.Acted());
    }
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(
        boxes.Calls[0].prompt,
        "The restore failed; the plan database was left as it was. Someone who may write in its folder, "
        "or in a folder on the way to it, put another file at its name or moved its folder while the "
        "restored file was checked. Restore again.");
    EXPECT_EQ(Bytes(plan.Path()), before);
    EXPECT_EQ(QDir(plan.Folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"tvn.mdb"});
}

// A colleague who may write in the team's folder puts a link at the database's name to another user's
// private database: the backup reads nothing through it, writes no backup, and says why, once. The user's
// own link, in a folder only this user may change, is followed to the team's file.
TEST_F(BackupComponentTest, ABackupReadsOnlyThePlanDatabaseByItsLinkRule) {
    PlanDbFixture other; // another user's own
    const gid_t group = LinkStat(plan.Folder()).st_gid;
    Database::ReleaseFile(plan.Path());
    const QString moved = plan.Folder() + QStringLiteral("/moved.mdb");
    ASSERT_TRUE(QFile::rename(plan.Path(), moved));
    ASSERT_TRUE(QFile::link(other.Path(), plan.Path()));
    SetOwnership(plan.Folder(), 02770, group);
    answer = elsewhere.filePath("copy.mdb");
    const QString why =
        QStringLiteral("The backup could not be made: The plan database ") + plan.Path() +
        QStringLiteral(" was not opened. The link ") + plan.Path() +
        QStringLiteral(" could be changed by other users: other users may write in the folder ") +
        plan.Folder() + QLatin1Char('.');
    EXPECT_TRUE(BackupComponent::RefuseBackupOf(plan.Path(), PlanDbFixture::Password()));
    EXPECT_FALSE(Run(BackupComponent::Backup, plan.Path()));
    ASSERT_EQ(boxes.Calls.size(), 2u);
    for (const auto& box : boxes.Calls) {
        EXPECT_EQ(box.prompt, why);
        EXPECT_EQ(box.icon, rt::ui::Icon::Critical);
    }
    EXPECT_FALSE(QFile::exists(answer));

    SetOwnership(plan.Folder(), 0700, group);
    ASSERT_TRUE(QFile::remove(plan.Path()));
    ASSERT_TRUE(QFile::rename(moved, plan.Path()));
    const QString mine = elsewhere.filePath("tvn.mdb");
    ASSERT_TRUE(QFile::link(plan.Path(), mine));
    boxes.Calls.clear();
    EXPECT_FALSE(BackupComponent::RefuseBackupOf(mine, PlanDbFixture::Password()));
    EXPECT_TRUE(Run(BackupComponent::Backup, mine));
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].icon, rt::ui::Icon::Information) << boxes.Calls[0].prompt.toStdString();
    EXPECT_EQ(Employers(answer), QStringList({"Acme Ltd", "Bloggs & Co", "Cedar plc"}));
    Database::ReleaseFile(answer);
}

// The team's database keeps its permissions and group through a restore, so every member can still save;
// a backup gets the database's permissions less any for others (the built-in key protects nothing), and
// the database's group, not the group the backup's folder or this user would give a new file.
TEST_F(BackupComponentTest, RestoreKeepsTheModeAndGroupAndBackupsShutOthersOut) {
    const std::optional<gid_t> team = AnotherGroup();
    if (!team)
        GTEST_SKIP() << "this user belongs to one group only, so a kept group cannot be told from a new one";
    const QString backup = elsewhere.filePath("copy.mdb");
    // Only read and write bits go on: a set-user-ID or set-group-ID bit is neither restored nor backed up.
    const struct {
        mode_t database;
        mode_t backup;
        mode_t restored;
    } rows[] = {{0660, 0660, 0660}, {0664, 0660, 0664}, {0644, 0640, 0644},
                {0600, 0600, 0600}, {0666, 0660, 0666}, {06777, 0660, 0666}};
    ASSERT_NE(LinkStat(elsewhere.path()).st_gid, *team);
    for (const auto& r : rows) {
        SCOPED_TRACE(QString::number(r.database, 8).toStdString());
        SetOwnership(plan.Path(), r.database, *team);
        QFile::remove(backup);
        answer = backup;
        ASSERT_TRUE(Run(BackupComponent::Backup, plan.Path()));
        EXPECT_EQ(LinkStat(backup).st_mode & 07777, r.backup);
        EXPECT_EQ(LinkStat(backup).st_gid, *team);
        ASSERT_TRUE(Run(BackupComponent::Restore, plan.Path()));
        const struct stat restored = LinkStat(plan.Path());
        EXPECT_EQ(restored.st_mode & 07777, r.restored);
        EXPECT_EQ(restored.st_gid, *team);
    }
}

// The uid and gid (nogroup on Debian) a child process takes to act as another member of the team.
constexpr uid_t kMember = 65534;
constexpr gid_t kTeam = 65534;

// Runs act in a child process as kMember with kTeam as its only group; true when act returned true.
// A refusal's box is written to the test's error output.
bool AsAnotherUser(rt::ui::RecordingMessageBoxService& boxes, const std::function<bool()>& act) {
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        bool done = false;
        if (::setgroups(0, nullptr) == 0 && ::setgid(kTeam) == 0 && ::setuid(kMember) == 0)
            done = act();
        if (!done && !boxes.Calls.empty())
            std::fprintf(stderr, "%s\n", qPrintable(boxes.Calls.back().prompt));
        ::_exit(done ? 0 : 1);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Why a second user cannot act here: its scratch copies go in the temporary folder, which it must reach and
// write; empty when it can.
std::string SecondUserCannotAct(rt::ui::RecordingMessageBoxService& boxes) {
    if (::geteuid() != 0)
        return "acting as a second user needs root";
    if (!AsAnotherUser(boxes, [] { return QTemporaryDir().isValid(); }))
        return "the temporary folder " + QDir::tempPath().toStdString() +
               " cannot be written by a second user (uid 65534), who makes its copies there";
    return std::string();
}

// A colleague's backup that this user may read but not write is restored: it is opened read only. The
// restore runs as another member of a group-writable shared folder.
TEST_F(BackupComponentTest, AColleaguesReadOnlyBackupIsRestored) {
    if (const std::string why = SecondUserCannotAct(boxes); !why.empty())
        GTEST_SKIP() << why;
    const QString backup = elsewhere.filePath("colleague.mdb");
    ASSERT_TRUE(QFile::copy(plan.Path(), backup));
    {
        auto db = plan.Open();
        db->Execute("DELETE FROM tblCustomer");
    }
    Database::ReleaseFile(plan.Path());
    SetOwnership(plan.Folder(), 02770, kTeam);
    SetOwnership(plan.Path(), 0660, kTeam);
    SetOwnership(elsewhere.path(), 0750, kTeam);
    SetOwnership(backup, 0640, kTeam); // the colleague's: the team reads it, only its owner writes

    answer = backup;
    EXPECT_TRUE(AsAnotherUser(boxes, [&] { return Run(BackupComponent::Restore, plan.Path()); }))
        << "the restore as a team member failed";
    EXPECT_EQ(Employers(plan.Path()), QStringList({"Acme Ltd", "Bloggs & Co", "Cedar plc"}));
    const struct stat restored = LinkStat(plan.Path());
    EXPECT_EQ(restored.st_mode & 07777, 0660u);
    EXPECT_EQ(restored.st_gid, kTeam);
    SetOwnership(plan.Folder(), 0700, 0);
    SetOwnership(elsewhere.path(), 0700, 0);
}

// Runs act in a child process that sees no /proc (a mount namespace of its own): 0 when act answered true, 1
// when false, 2 when no such process can be made here. What act fails on goes to the test's error output.
int WithoutProc(rt::ui::RecordingMessageBoxService& boxes, const std::function<bool()>& act) {
    const pid_t child = ::fork();
    if (child < 0)
        return 2;
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::umount2("/proc", MNT_DETACH) != 0 || ::access("/proc/self", F_OK) == 0)
            ::_exit(2);
        const bool done = act();
        if (!done && !boxes.Calls.empty())
            std::fprintf(stderr, "%s\n", qPrintable(boxes.Calls.back().prompt));
        ::_exit(done ? 0 : 1);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}

// Without /proc mounted the restore still reaches the database only through the folder it checked: the
// library is handed that folder by a name of the program's own, which needs no /proc.
TEST_F(BackupComponentTest, ARestoreWithoutProcStillTakesItsStepsInTheFolderChecked) {
    const QString backup = elsewhere.filePath("copy.mdb");
    ASSERT_TRUE(QFile::copy(plan.Path(), backup));
    const QStringList backedUp = Employers(plan.Path());
    ASSERT_FALSE(backedUp.isEmpty());
    plan.Open()->Execute("DELETE FROM tblCustomer");
    Database::ReleaseFile(plan.Path());
    answer = backup;
    const int outcome = WithoutProc(boxes, [&] { return Run(BackupComponent::Restore, plan.Path()); });
    if (outcome == 2)
        GTEST_SKIP() << "no process without /proc can be made here: it needs root and a mount namespace";
    EXPECT_EQ(outcome, 0);
    EXPECT_EQ(Employers(plan.Path()), backedUp);
    Database::ReleaseFile(plan.Path());
}

// A user who may not give a backup the database's group (here the database's owner, outside its group)
// gives the backup's group nothing: the group this user's new files get may hold anyone.
TEST_F(BackupComponentTest, ABackupWithoutTheDatabasesGroupIsThisUsersAlone) {
    if (const std::string why = SecondUserCannotAct(boxes); !why.empty())
        GTEST_SKIP() << why;
    const gid_t databaseGroup = 0; // root's group, which the member is not in
    ASSERT_EQ(::chown(QFile::encodeName(plan.Path()).constData(), kMember, databaseGroup), 0);
    SetOwnership(plan.Path(), 0660, databaseGroup);
    SetOwnership(plan.Folder(), 0755, 0);
    ASSERT_EQ(::chown(QFile::encodeName(elsewhere.path()).constData(), kMember, kTeam), 0);
    const QString backup = elsewhere.filePath("copy.mdb");

    answer = backup;
    EXPECT_TRUE(AsAnotherUser(boxes, [&] { return Run(BackupComponent::Backup, plan.Path()); }))
        << "the backup as the database's owner failed";
    const struct stat made = LinkStat(backup);
    EXPECT_EQ(made.st_mode & 07777, 0600u);
    EXPECT_EQ(made.st_uid, kMember);
    SetOwnership(plan.Folder(), 0700, 0);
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

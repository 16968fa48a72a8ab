#include "runtime/file/FolderOfFile.h"
#include "runtime/db/Database.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/file/PlainFile.h"
#include "runtime/file/ReplacingFile.h"
#include "tests/support/FileModes.h"
#include "tests/support/Files.h"
#include "tests/support/WalkTexts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <optional>
#include <string>

#include <sys/stat.h>

namespace {

using rt::file::FolderOfFile;
using test_support::Bytes;
using test_support::Write;

mode_t LinkMode(const QString& path) {
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

class FolderOfFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(top.isValid());
        ASSERT_TRUE(QDir().mkpath(At("share/team")));
        ASSERT_TRUE(QDir().mkpath(At("private")));
        Write(At("share/team/tvn.mdb"), "the team's");
        Write(At("private/tvn.mdb"), "the user's own");
    }
    QString At(const QString& name) const { return top.filePath(name); }
    QTemporaryDir top; // this user's own, 0700
};

// Once opened, the folder is the one every later step reaches: its name moved away and a link to the
// user's private folder put in its place change nothing that goes through it, and a file replaced
// through it lands in the team's folder, wherever that now is.
TEST_F(FolderOfFileTest, LaterStepsReachTheFolderOpenedWhateverStandsAtItsPath) {
    FolderOfFile folder;
    ASSERT_EQ(folder.Open(At("share/team/tvn.mdb")), QString());
    EXPECT_EQ(folder.Path(), At("share/team/tvn.mdb"));
    EXPECT_EQ(folder.Name(), "tvn.mdb");
    ASSERT_TRUE(QFile::rename(At("share/team"), At("share/moved")));
    ASSERT_TRUE(QFile::link(At("private"), At("share/team")));

    EXPECT_EQ(rt::file::OwnershipOf(folder)->mode, LinkMode(At("share/moved/tvn.mdb")));
    {
        rt::file::ReplacingFile file(folder);
        file.Write("restored");
        file.KeepReplaced();
        file.Commit();
    }
    EXPECT_EQ(Bytes(At("share/moved/tvn.mdb")), "restored");
    EXPECT_EQ(Bytes(At("private/tvn.mdb")), "the user's own");
    EXPECT_EQ(QDir(At("private")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"tvn.mdb"});
    // What stands at the name is looked at in the folder opened, not at the path (a plain file there).
    EXPECT_EQ(folder.NotPlainFile(), QString());
    ASSERT_TRUE(QFile::remove(At("share/moved/tvn.mdb")));
    ASSERT_TRUE(QFile::link(At("private/tvn.mdb"), At("share/moved/tvn.mdb")));
    EXPECT_TRUE(folder.NotPlainFile().endsWith("tvn.mdb is a link, not a regular file."))
        << folder.NotPlainFile().toStdString();
    EXPECT_FALSE(rt::file::OwnershipOf(folder));
}

// A folder missing on the way is told as missing, never taken for the folder above it (where the file's
// name would then be "not a plain file"); only a missing last name leaves a folder to make the file in.
TEST_F(FolderOfFileTest, AFolderMissingOnTheWayIsToldAsMissing) {
    const struct {
        const char* path;
        const char* why; // empty: opened
        int missing;     // what the walk tells of it
    } rows[] = {
        {"share/gone/tvn.mdb", "No such file or directory", ENOENT},
        {"share/gone/deeper/tvn.mdb", "No such file or directory", ENOENT},
        {"share/team/tvn.mdb/tvn.mdb", "Not a directory", ENOTDIR},
        {"share/team/new.mdb", "", ENOENT},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.path);
        const rt::file::WalkedPath walk(At(r.path));
        EXPECT_EQ(walk.Missing(), r.missing);
        EXPECT_EQ(walk.Target(), -1);
        FolderOfFile folder;
        const QString why = folder.Open(At(r.path));
        if (*r.why) {
            EXPECT_EQ(walk.Folder(), -1);
            EXPECT_EQ(why,
                      QStringLiteral("The folder of %1 could not be found (%2).").arg(At(r.path), r.why));
            EXPECT_EQ(folder.Descriptor(), -1);
        } else {
            EXPECT_GE(walk.Folder(), 0);
            EXPECT_EQ(walk.Name(), "new.mdb");
            EXPECT_EQ(why, QString());
            EXPECT_EQ(folder.Name(), "new.mdb");
        }
    }
}

// A walk that stops short of the file's own name, at a link there that leads nowhere or at the folder that
// holds it shutting the user out, says so wherever its result is told; a shut folder is no place where
// nothing stands yet, while a dead link's folder still is.
TEST_F(FolderOfFileTest, AWalkStoppedShortAtTheFilesNameIsToldWhy) {
    const QString shut = At("shut");
    const bool given = test_support::MakeFolderOfOthers(shut);
    ASSERT_TRUE(given || ::geteuid() != 0) << "root could not give the folder away";
    ASSERT_TRUE(QFile::link(At("share/team/gone.mdb"), At("share/team/dead.mdb")));
    const struct {
        const char* what;
        QString path;
        QString why;
        bool folderKept; // a folder left to make the file in
        bool shut;       // run bound by file modes, as root is not
    } rows[] = {
        {"the file directly in a shut folder", shut + QStringLiteral("/tvn.mdb"),
         test_support::TeamFolderShutText(shut, QStringLiteral(" on the way to ") + shut +
                                                    QStringLiteral("/tvn.mdb")),
         false, true},
        {"a dead link as the file's name", At("share/team/dead.mdb"),
         test_support::DeadLinkText(At("share/team/dead.mdb"), At("share/team/gone.mdb")), true, false},
    };
    std::string skipped;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        std::optional<test_support::BoundByFileModes> bound;
        if (r.shut && !test_support::BindForRow(bound, r.what, skipped))
            continue;
        const rt::file::WalkedPath walk(r.path);
        EXPECT_EQ(walk.Blocked(), r.why);
        EXPECT_EQ(walk.Folder() >= 0, r.folderKept);
        FolderOfFile folder;
        EXPECT_EQ(folder.Open(r.path), r.folderKept ? QString() : r.why);
        try {
            rt::db::Database::OpenByLinkRule(r.path, QStringLiteral("gopher"),
                                             QStringLiteral("The plan database"));
            ADD_FAILURE() << "opened";
        } catch (const rt::RuntimeError& e) {
            EXPECT_EQ(e.Number(), rt::errPathFileAccess);
            EXPECT_EQ(e.Description(), QStringLiteral("The plan database ") + r.path +
                                           QStringLiteral(" was not opened. ") + r.why);
        }
        // The shut folder walked to as a folder: the walk stands on it, and it is named alone.
        if (r.shut) {
            const rt::file::WalkedPath toFolder(shut);
            EXPECT_GE(toFolder.Target(), 0);
            EXPECT_EQ(toFolder.ShutOut(), test_support::TeamFolderShutText(shut));
        }
        bound.reset();
    }
    // A folder that lets the user in has nothing to tell.
    EXPECT_EQ(rt::file::WalkedPath(At("share/team")).ShutOut(), QString());
    if (given)
        ::chown(QFile::encodeName(shut).constData(), 0, 0);
    if (!skipped.empty())
        GTEST_SKIP() << skipped;
}

} // namespace

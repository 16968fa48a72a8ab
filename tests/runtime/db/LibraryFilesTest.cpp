#include "runtime/db/LibraryFiles.h"
#include "tests/runtime/db/LibraryCallHook.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace rt::db;
using test_support::AtLibraryCall;

namespace {

// A VFS that only lists and swaps system calls, over a table the test sets.
struct FakeCalls {
    std::vector<std::string> names;
    std::map<std::string, sqlite3_syscall_ptr> current;
    std::string refused; // the one call it will not let be replaced
};
FakeCalls* gFake = nullptr;

const char* FakeNext(sqlite3_vfs*, const char* name) {
    auto it = gFake->names.begin();
    if (name)
        while (it != gFake->names.end() && *it++ != name) {
        }
    return it == gFake->names.end() ? nullptr : it->c_str();
}
sqlite3_syscall_ptr FakeGet(sqlite3_vfs*, const char* name) {
    const auto it = gFake->current.find(name);
    return it == gFake->current.end() ? nullptr : it->second;
}
int FakeSet(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr call) {
    if (name == gFake->refused || !gFake->current.count(name))
        return SQLITE_NOTFOUND;
    gFake->current[name] = call;
    return SQLITE_OK;
}

class FakeVfs {
public:
    explicit FakeVfs(std::vector<std::string> names) {
        calls_.names = std::move(names);
        gFake = &calls_;
        vfs_.iVersion = 3;
        vfs_.xNextSystemCall = &FakeNext;
        vfs_.xGetSystemCall = &FakeGet;
        vfs_.xSetSystemCall = &FakeSet;
    }
    ~FakeVfs() { gFake = nullptr; }
    sqlite3_vfs* Vfs() { return &vfs_; }
    FakeCalls& Calls() { return calls_; }

private:
    FakeCalls calls_;
    sqlite3_vfs vfs_{};
};

void First() {}
void Second() {}
void Third() {}
void Mine() {}

// The unix VFS's calls in SQLite 3.46, those compiled out on Linux included.
const std::vector<std::string> kUnixCalls = {
    "open",   "close",         "access",   "getcwd", "stat",   "fstat",    "ftruncate", "fcntl",
    "read",   "pread",         "pread64",  "write",  "pwrite", "pwrite64", "fchmod",    "fallocate",
    "unlink", "openDirectory", "mkdir",    "rmdir",  "fchown", "geteuid",  "mmap",      "munmap",
    "mremap", "getpagesize",   "readlink", "lstat",  "ioctl"};

TEST(LibraryFiles, ACallTheLayerDoesNotKnowIsNamed) {
    EXPECT_EQ(UnknownLibraryCall(sqlite3_vfs_find(nullptr)), QByteArray());
    const struct {
        const char* what;
        std::vector<std::string> names;
        QByteArray unknown;
    } rows[] = {
        {"every call SQLite's unix VFS has", kUnixCalls, {}},
        // Calls a later library might add, each given a path.
        {"a call added among them", {"open", "statx", "close"}, "statx"},
        {"a call added last", {"open", "close", "openat"}, "openat"},
        {"a call renamed", {"open", "close", "stat64"}, "stat64"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        FakeVfs fake(r.names);
        EXPECT_EQ(UnknownLibraryCall(fake.Vfs()), r.unknown);
    }
}

// All the calls are replaced, or none: a call that cannot be replaced leaves every call as it was.
TEST(LibraryFiles, CallsAreReplacedAllOrNone) {
    for (const std::string refused : {"", "b", "c", "missing"}) {
        SCOPED_TRACE(refused);
        FakeVfs fake({"a", "b", "c"});
        FakeCalls& calls = fake.Calls();
        calls.current = {{"a", &First}, {"b", &Second}, {"c", &Third}};
        calls.refused = refused;
        sqlite3_syscall_ptr kept[3] = {};
        Replacement replacements[] = {
            {"a", &Mine, &kept[0]},
            {"b", &Mine, &kept[1]},
            {refused == "missing" ? "missing" : "c", &Mine, &kept[2]},
        };
        const bool replaced = ReplaceAll(fake.Vfs(), replacements);
        EXPECT_EQ(replaced, refused.empty());
        const std::map<std::string, sqlite3_syscall_ptr> asFound = {
            {"a", &First}, {"b", &Second}, {"c", &Third}};
        const std::map<std::string, sqlite3_syscall_ptr> allMine = {{"a", &Mine}, {"b", &Mine}, {"c", &Mine}};
        EXPECT_EQ(calls.current, replaced ? allMine : asFound);
        if (replaced) {
            EXPECT_EQ(kept[0], &First);
            EXPECT_EQ(kept[1], &Second);
            EXPECT_EQ(kept[2], &Third);
        }
    }
}

TEST(LibraryFiles, ThisLibrarysCallsAreAllServed) {
    EXPECT_TRUE(GuardLibraryOpens());
    EXPECT_TRUE(LibraryRefusal(QStringLiteral("/x/tvn.mdb")).isEmpty());
    EXPECT_TRUE(WatchesFiles());
}

class HeldFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(GuardLibraryOpens());
        vfs = sqlite3_vfs_find(nullptr);
        ASSERT_TRUE(QDir().mkdir(dir.filePath("held")));
        folder =
            ::open(QFile::encodeName(dir.filePath("held")).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(folder, 0);
    }
    void TearDown() override { ::close(folder); }
    template <typename Fn> Fn Call(const char* name) {
        return reinterpret_cast<Fn>(vfs->xGetSystemCall(vfs, name));
    }
    // The folder's own file, made by the library through the held folder's name.
    int MakeDatabase(const HeldFolder& held, const QString& name) {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(held.NameOf(name).constData(), &db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_exec(db, "CREATE TABLE t (a)", nullptr, nullptr, nullptr);
        sqlite3_close_v2(db);
        return rc;
    }

    QTemporaryDir dir;
    sqlite3_vfs* vfs = nullptr;
    int folder = -1;
};

// The library reaches the folder held, not whatever its path leads to now; once the folder is given back,
// its name leads nowhere.
TEST_F(HeldFolderTest, TheNameReachesTheFolderHeldAndNothingOnceItGoes) {
    std::optional<HeldFolder> held(std::in_place, folder);
    ASSERT_GE(held->Descriptor(), 0);
    // The folder moved away, and another put at its path.
    ASSERT_TRUE(QDir().rename(dir.filePath("held"), dir.filePath("moved")));
    ASSERT_TRUE(QDir().mkdir(dir.filePath("held")));
    EXPECT_EQ(MakeDatabase(*held, QStringLiteral("k.db")), SQLITE_OK);
    const QByteArray gone = held->NameOf(QStringLiteral("other.db"));
    held.reset();
    sqlite3* db = nullptr;
    EXPECT_NE(sqlite3_open_v2(gone.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
              SQLITE_OK);
    sqlite3_close_v2(db);
    // The file, and its journal made and removed, in the folder held only.
    EXPECT_EQ(QDir(dir.filePath("moved")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("k.db")});
    EXPECT_TRUE(QDir(dir.filePath("held")).isEmpty());
}

// Only the folder itself and a name in it are reached through a held folder: ".", ".." and a name with a
// "/" are nothing there, for every call the library makes with a name.
TEST_F(HeldFolderTest, OnlyANameInTheFolderIsReached) {
    ASSERT_TRUE(QDir().mkdir(dir.filePath("held/sub")));
    {
        QFile f(dir.filePath("held/sub/x"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    HeldFolder held(folder);
    using Open = int (*)(const char*, int, int);
    using Stat = int (*)(const char*, struct stat*);
    using Access = int (*)(const char*, int);
    using Unlink = int (*)(const char*);
    using Mkdir = int (*)(const char*, mode_t);
    const struct {
        const char* call;
        std::function<int(const char*)> run;
    } calls[] = {
        {"open",
         [&](const char* n) {
             const int fd = Call<Open>("open")(n, O_RDONLY, 0);
             if (fd >= 0)
                 ::close(fd);
             return fd;
         }},
        {"stat",
         [&](const char* n) {
             struct stat st {};
             return Call<Stat>("stat")(n, &st);
         }},
        {"lstat",
         [&](const char* n) {
             struct stat st {};
             return Call<Stat>("lstat")(n, &st);
         }},
        {"access", [&](const char* n) { return Call<Access>("access")(n, F_OK); }},
        {"unlink", [&](const char* n) { return Call<Unlink>("unlink")(n); }},
        {"rmdir", [&](const char* n) { return Call<Unlink>("rmdir")(n); }},
        {"mkdir", [&](const char* n) { return Call<Mkdir>("mkdir")(n, 0700); }},
    };
    const QByteArray folderName = held.NameOf(QString()).chopped(1);
    for (const auto& c : calls) {
        for (const QByteArray& name :
             {held.NameOf(QStringLiteral(".")), held.NameOf(QStringLiteral("..")), folderName + '/',
              held.NameOf(QStringLiteral("sub/x")), held.NameOf(QStringLiteral("../held")),
              held.NameOf(QStringLiteral("sub/..")), held.NameOf(QStringLiteral("./sub"))}) {
            SCOPED_TRACE(std::string(c.call) + ' ' + name.constData());
            errno = 0;
            EXPECT_EQ(c.run(name.constData()), -1);
            EXPECT_EQ(errno, ENOENT);
        }
    }
    // What a name in the folder leads to is reached, and the folder itself.
    struct stat st {};
    EXPECT_EQ(Call<Stat>("stat")(held.NameOf(QStringLiteral("sub")).constData(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(Call<Stat>("stat")(folderName.constData(), &st), 0);
    EXPECT_TRUE(QFileInfo(dir.filePath("held/sub/x")).isFile());
}

// A link put at the journal's name at the instant the library opens its journal is not followed, though the
// library asks for no O_NOFOLLOW of its own (as older SQLite libraries did not): the write fails, and
// neither the file the link leads to nor one where it leads to none is written or made.
TEST_F(HeldFolderTest, ALinkPlantedAsTheJournalOpensIsNotFollowed) {
    QTemporaryDir home; // the user's own files
    const QString victim = home.filePath("notes.txt");
    const QString dangling = home.filePath("made.txt");
    HeldFolder held(folder);
    ASSERT_EQ(MakeDatabase(held, QStringLiteral("k.db")), SQLITE_OK);
    const QString journal = dir.filePath("held/k.db-journal");
    for (const QString& to : {victim, dangling}) {
        SCOPED_TRACE(to.toStdString());
        {
            QFile f(victim);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("private");
        }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(held.NameOf(QStringLiteral("k.db")).constData(), &db, SQLITE_OPEN_READWRITE,
                                  nullptr),
                  SQLITE_OK);
        bool planted = false;
        int rc = SQLITE_OK;
        {
            AtLibraryCall<int, const char*, int, int> plant(
                "open", [&](auto open, const char* path, int flags, int mode) {
                    if (!planted && QByteArray(path).endsWith("/k.db-journal"))
                        planted = QFile::link(to, journal);
                    return open(path, flags & ~O_NOFOLLOW, mode);
                });
            rc = sqlite3_exec(db, "INSERT INTO t VALUES (1)", nullptr, nullptr, nullptr);
        }
        sqlite3_close_v2(db);
        EXPECT_TRUE(planted);
        EXPECT_NE(rc, SQLITE_OK);
        QFile f(victim);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("private"));
        EXPECT_FALSE(QFileInfo::exists(dangling));
        EXPECT_TRUE(QFile::remove(journal));
    }
}

// What the library looked at by descriptor while it was watched: one file, however often, or two.
TEST_F(HeldFolderTest, TheWatchTellsTheFileTheLibraryMetAndWhetherItMetTwo) {
    HeldFolder held(folder);
    ASSERT_EQ(MakeDatabase(held, QStringLiteral("a.db")), SQLITE_OK);
    ASSERT_EQ(MakeDatabase(held, QStringLiteral("b.db")), SQLITE_OK);
    struct stat a {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath("held/a.db")).constData(), &a), 0);
    const struct {
        const char* what;
        std::vector<const char*> opened;
        bool mixed;
    } rows[] = {
        {"one file", {"a.db"}, false},
        {"one file twice", {"a.db", "a.db"}, false},
        {"two files", {"b.db", "a.db"}, true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        std::vector<sqlite3*> handles;
        StartWatch();
        for (const char* name : r.opened) {
            sqlite3* db = nullptr;
            EXPECT_EQ(sqlite3_open_v2(held.NameOf(QString::fromLatin1(name)).constData(), &db,
                                      SQLITE_OPEN_READWRITE, nullptr),
                      SQLITE_OK);
            handles.push_back(db);
        }
        const OpenWatch seen = StopWatch();
        for (sqlite3* db : handles)
            sqlite3_close_v2(db);
        EXPECT_TRUE(seen.seen);
        EXPECT_EQ(seen.mixed, r.mixed);
        EXPECT_FALSE(seen.refused);
        if (!r.mixed) {
            EXPECT_TRUE(seen.id == (FileId{quint64(a.st_dev), quint64(a.st_ino)}));
        }
    }
}

} // namespace

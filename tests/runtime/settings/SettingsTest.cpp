#include "runtime/settings/Settings.h"
#include "tests/runtime/settings/BeforeOpen.h"
#include "tests/support/Files.h"
#include "tests/support/PipeWatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <iostream>
#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using rt::settings::Hive;

TEST(Settings, LiveUnderTheTestsOwnConfigFolder) {
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    ASSERT_FALSE(config.isEmpty());
    EXPECT_EQ(rt::settings::StoreFolder(), config + QStringLiteral("/Orv Software"));
    ASSERT_TRUE(rt::settings::WriteValue(Hive::CurrentUser, QStringLiteral("Software\\Orv\\Where"),
                                         QStringLiteral("x"), 1));
    EXPECT_TRUE(QFileInfo::exists(config + QStringLiteral("/Orv Software/HKEY_CURRENT_USER.ini")));
}

TEST(Settings, ValuesReadBackAsWritten) {
    const QString key = QStringLiteral("Software\\Orv\\RoundTrip");
    const QVariant values[] = {
        QStringLiteral("C:\\Program Files\\Orv\\Databases\\tvn.mdb"),
        QStringLiteral("a, b; c = \"d\""),
        QStringLiteral("  padded  "),
        QStringLiteral("£5 / 10%"),
        QStringLiteral("dword:00000005"),
        QStringLiteral("sz:x"),
        QStringLiteral("12"),
        QString(),
        QVariant(0),
        QVariant(-1),
        QVariant(2147483647),
    };
    int i = 0;
    for (const QVariant& v : values) {
        const QString name = QStringLiteral("v%1").arg(i++);
        ASSERT_TRUE(rt::settings::WriteValue(Hive::LocalMachine, key, name, v));
        const QVariant got = rt::settings::ReadValue(Hive::LocalMachine, key, name);
        EXPECT_EQ(got.typeId(), v.typeId() == QMetaType::Int ? QMetaType::Int : QMetaType::QString)
            << name.toStdString();
        EXPECT_EQ(got, v.typeId() == QMetaType::Int ? v : QVariant(v.toString()))
            << "wrote " << v.toString().toStdString() << ", read " << got.toString().toStdString();
    }
    EXPECT_FALSE(rt::settings::ReadValue(Hive::LocalMachine, key, QStringLiteral("missing")).isValid());
    // Hives are separate stores.
    EXPECT_FALSE(rt::settings::ReadValue(Hive::CurrentUser, key, QStringLiteral("v0")).isValid());
}

TEST(Settings, KeysExistOnceCreatedEvenWithoutValues) {
    const QString key = QStringLiteral("Software\\Orv\\Empty\\Deeper");
    EXPECT_FALSE(rt::settings::KeyExists(Hive::CurrentUser, key));
    ASSERT_TRUE(rt::settings::CreateKey(Hive::CurrentUser, key));
    EXPECT_TRUE(rt::settings::KeyExists(Hive::CurrentUser, key));
    EXPECT_TRUE(rt::settings::KeyExists(Hive::CurrentUser, QStringLiteral("Software/Orv/Empty")));
    EXPECT_FALSE(rt::settings::KeyExists(Hive::LocalMachine, key));
}

// A settings folder of the test's own while it lives; the one before is put back after.
class OwnStore {
public:
    OwnStore() : kept_(qgetenv("XDG_CONFIG_HOME")) {
        EXPECT_TRUE(config_.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config_.path()));
        QDir().mkpath(rt::settings::StoreFolder());
    }
    ~OwnStore() { qputenv("XDG_CONFIG_HOME", kept_); }
    OwnStore(const OwnStore&) = delete;
    OwnStore& operator=(const OwnStore&) = delete;
    QString Outside(const QString& name) const { return config_.filePath(name); }

private:
    QByteArray kept_;
    QTemporaryDir config_;
};

QString InStore(const QString& file) {
    return rt::settings::StoreFolder() + QLatin1Char('/') + file;
}

// The permission bits of what path leads to; 0 when nothing is there.
unsigned ModeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0u;
}

void Chmod(const QString& path, mode_t mode) {
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

const QString kTorvane = QStringLiteral("Torvane");
const QString kDatabase = QStringLiteral("Database");
const QString kPassword = QStringLiteral("Password");

// The settings file holding the plan database's key is the user's alone: made readable and writable by the
// user only, whichever write makes it, and one readable by anyone else (its group, or all) is shut to them,
// by a hand-made file's first read as by any write.
TEST(Settings, FilesAreTheUsersAlone) {
    OwnStore store;
    const QString torvane = InStore(QStringLiteral("Torvane.ini"));
    EXPECT_TRUE(rt::settings::SaveSetting(kTorvane, kDatabase, kPassword, QStringLiteral("otter")));
    EXPECT_EQ(ModeOf(torvane), 0600u);
    EXPECT_TRUE(
        rt::settings::WriteValue(Hive::CurrentUser, QStringLiteral("Software\\Orv"), QStringLiteral("x"), 1));
    EXPECT_EQ(ModeOf(InStore(QStringLiteral("HKEY_CURRENT_USER.ini"))), 0600u);
    EXPECT_TRUE(rt::settings::CreateKey(Hive::LocalMachine, QStringLiteral("Software\\Orv")));
    EXPECT_EQ(ModeOf(InStore(QStringLiteral("HKEY_LOCAL_MACHINE.ini"))), 0600u);

    // Modes a file made by hand might have; the user's own bits stay as they were.
    const struct {
        mode_t mode;
        mode_t shut;
    } modes[] = {{0644, 0600}, {0640, 0600}, {0604, 0600}, {0660, 0600}, {0666, 0600}, {0744, 0700}};
    for (const auto& m : modes) {
        SCOPED_TRACE(QString::number(m.mode, 8).toStdString());
        Chmod(torvane, m.mode);
        EXPECT_TRUE(rt::settings::SaveSetting(kTorvane, kDatabase, kPassword, QStringLiteral("badger")));
        EXPECT_EQ(ModeOf(torvane), unsigned(m.shut)) << "after a write";
        Chmod(torvane, m.mode);
        EXPECT_EQ(rt::settings::GetSetting(kTorvane, kDatabase, kPassword), QStringLiteral("badger"));
        EXPECT_EQ(ModeOf(torvane), unsigned(m.shut)) << "after a read";
        Chmod(torvane, m.mode);
        EXPECT_EQ(rt::settings::FileRefusal(QStringLiteral("Torvane.ini")), QString());
        EXPECT_EQ(ModeOf(torvane), unsigned(m.shut)) << "after the check";
    }
    // A read makes no file.
    EXPECT_EQ(rt::settings::GetSetting(QStringLiteral("Unmade"), QStringLiteral("S"), QStringLiteral("K")),
              QString());
    EXPECT_EQ(ModeOf(InStore(QStringLiteral("Unmade.ini"))), 0u);
    EXPECT_EQ(rt::settings::FileRefusal(QStringLiteral("Unmade.ini")), QString());
}

// A setting another copy of the program (or the user, by hand) changes in the file is what the next read
// takes, however little the file changed: rewritten in place at the same size, or replaced.
TEST(Settings, AReadTakesWhatTheFileHoldsNow) {
    OwnStore store;
    const QString torvane = InStore(QStringLiteral("Torvane.ini"));
    test_support::Write(torvane, "[Database]\nPassword=otter\n");
    Chmod(torvane, 0600);
    EXPECT_EQ(rt::settings::GetSetting(kTorvane, kDatabase, kPassword), QStringLiteral("otter"));
    const auto inode = [&] {
        struct stat st {};
        return ::stat(QFile::encodeName(torvane).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const ino_t first = inode();
    test_support::Write(torvane, "[Database]\nPassword=stoat\n");
    ASSERT_EQ(inode(), first) << "the file was not rewritten in place";
    EXPECT_EQ(rt::settings::GetSetting(kTorvane, kDatabase, kPassword), QStringLiteral("stoat"));
    const QString other = store.Outside(QStringLiteral("other.ini"));
    test_support::Write(other, "[Database]\nPassword=vole\n");
    Chmod(other, 0600);
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(torvane).constData()), 0);
    EXPECT_EQ(rt::settings::GetSetting(kTorvane, kDatabase, kPassword), QStringLiteral("vole"));
}

// A settings file kept elsewhere by the user's own link at its name (a dotfiles folder, say) is the file that
// holds the key: it is the one read and written, and it is made the user's alone; the link stays a link.
TEST(Settings, TheFileTheUsersOwnLinkLeadsToIsMadeTheirsAlone) {
    OwnStore store;
    const QString kept = store.Outside(QStringLiteral("dotfiles/Torvane.ini"));
    QDir().mkpath(QFileInfo(kept).path());
    const QString link = InStore(QStringLiteral("Torvane.ini"));
    ASSERT_TRUE(QFile::link(kept, link));
    for (const mode_t mode : {0644, 0640}) {
        SCOPED_TRACE(QString::number(mode, 8).toStdString());
        test_support::Write(kept, "[Database]\nPassword=otter\n");
        Chmod(kept, mode);
        EXPECT_EQ(rt::settings::GetSetting(kTorvane, kDatabase, kPassword), QStringLiteral("otter"));
        EXPECT_EQ(ModeOf(kept), 0600u) << "after a read";
        Chmod(kept, mode);
        EXPECT_TRUE(rt::settings::SaveSetting(kTorvane, kDatabase, kPassword, QStringLiteral("badger")));
        EXPECT_EQ(ModeOf(kept), 0600u) << "after a write";
        EXPECT_TRUE(S_ISLNK(test_support::LinkStat(link).st_mode));
        EXPECT_TRUE(test_support::Bytes(kept).contains("Password=badger"));
    }
}

// The user's own link leads into a folder where others may rename files (no sticky bit), and a colleague
// exchanges the user's settings file there with one of their own as fast as they can. Each read takes the key
// from the file it checked: the user's, or none where it met the colleague's and refused it; never the
// colleague's.
TEST(Settings, AReadTakesTheKeyFromTheFileItCheckedWhereAColleagueSwapsFiles) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    OwnStore store;
    const QString shared = store.Outside(QStringLiteral("shared"));
    ASSERT_TRUE(QDir().mkpath(shared));
    Chmod(shared, 0777);
    const QByteArray mine = QFile::encodeName(shared + QStringLiteral("/Torvane.ini"));
    const QByteArray theirs = QFile::encodeName(shared + QStringLiteral("/theirs.ini"));
    test_support::Write(QFile::decodeName(mine), "[Database]\nPassword=mine\n");
    Chmod(QFile::decodeName(mine), 0600);
    test_support::Write(QFile::decodeName(theirs), "[Database]\nPassword=theirs\n");
    Chmod(QFile::decodeName(theirs), 0644);
    ASSERT_EQ(::chown(theirs.constData(), 65534, 65534), 0);
    ASSERT_TRUE(QFile::link(QFile::decodeName(mine), InStore(QStringLiteral("Torvane.ini"))));
    std::atomic<bool> stop{false};
    std::thread colleague([&] {
        while (!stop)
            ::renameat2(AT_FDCWD, mine.constData(), AT_FDCWD, theirs.constData(), RENAME_EXCHANGE);
    });
    int fromMine = 0;
    int fromTheirs = 0;
    for (int i = 0; i < 400; ++i) {
        const QString key = rt::settings::GetSetting(kTorvane, kDatabase, kPassword, QStringLiteral("none"));
        fromMine += key == QStringLiteral("mine");
        fromTheirs += key == QStringLiteral("theirs");
    }
    stop = true;
    colleague.join();
    EXPECT_EQ(fromTheirs, 0) << "of 400 reads, " << fromMine << " took the user's key";
    EXPECT_GT(fromMine, 0);
}

// Between the look at the settings file and its open, someone who may rename files in its folder puts
// another file of the user's at its name: a file the team reads, say. The file opened is not the one
// looked at, so nothing is read from it and it is not shut to the team. The name is looked at again, a few
// times, as a save's rename can fall there too: swapped before each of those opens, nothing is read.
TEST(Settings, AFileSwappedInBetweenTheLookAndTheOpenIsNeitherReadNorChanged) {
    OwnStore store;
    const QString torvane = InStore(QStringLiteral("Torvane.ini"));
    test_support::Write(torvane, "[Database]\nPassword=mine\n");
    Chmod(torvane, 0600);
    QStringList team;
    for (int i = 0; i < 4; ++i) {
        team << store.Outside(QStringLiteral("team%1.ini").arg(i));
        test_support::Write(team.back(), "[Database]\nPassword=team\n");
        Chmod(team.back(), 0640);
    }
    int swapped = 0;
    std::function<void()> swap = [&] {
        swapped += ::rename(QFile::encodeName(team.value(swapped)).constData(),
                            QFile::encodeName(torvane).constData()) == 0;
        if (swapped < team.size())
            test_support::BeforeNextOpenOf("Torvane.ini", swap);
    };
    test_support::BeforeNextOpenOf("Torvane.ini", swap);
    EXPECT_EQ(rt::settings::GetSetting(kTorvane, kDatabase, kPassword, QStringLiteral("none")),
              QStringLiteral("none"));
    ASSERT_EQ(swapped, 4);
    EXPECT_EQ(ModeOf(torvane), 0640u) << "the file swapped in was changed";
    EXPECT_EQ(rt::settings::GetSetting(kTorvane, kDatabase, kPassword), QStringLiteral("team"))
        << "once looked at, it is the file there";
}

// Another program of the user saves the settings while a read looks at them: its new file is put in place
// between the read's look and its open. The read takes what was saved, never nothing.
TEST(Settings, AReadMeetingAnotherProgramsSaveTakesWhatItSaved) {
    OwnStore store;
    const QString torvane = InStore(QStringLiteral("Torvane.ini"));
    test_support::Write(torvane, "[Database]\nPassword=old\n");
    Chmod(torvane, 0600);
    const QString saved = InStore(QStringLiteral("Torvane.ini.new"));
    test_support::Write(saved, "[Database]\nPassword=new\n");
    Chmod(saved, 0600);
    bool renamed = false;
    test_support::BeforeNextOpenOf("Torvane.ini", [&] {
        renamed = ::rename(QFile::encodeName(saved).constData(), QFile::encodeName(torvane).constData()) == 0;
    });
    EXPECT_EQ(rt::settings::GetSetting(kTorvane, kDatabase, kPassword, QStringLiteral("none")),
              QStringLiteral("new"));
    EXPECT_TRUE(renamed);
    EXPECT_EQ(rt::settings::FileRefusal(QStringLiteral("Torvane.ini")), QString());
}

// A settings file the program cannot make the user's alone, or that is no file at all, is refused and named
// for what it is: nothing is read from it or written to it, it is left as it is, and nothing waits on a pipe
// or device there.
TEST(Settings, ASettingsFileThatCannotBeTheUsersAloneIsRefused) {
    OwnStore store;
    const bool root = ::geteuid() == 0;
    const QString name = QStringLiteral("Torvane.ini");
    const QString at = InStore(name);
    const QString theirs = store.Outside(QStringLiteral("theirs.ini"));
    struct Row {
        const char* what;
        bool needsRoot;
        std::function<void()> make;
        QString why;
        QString pipe; // a pipe that must never be opened, or empty
    };
    const Row rows[] = {
        {"a pipe", false, [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(at).constData(), 0600), 0); },
         QStringLiteral("is a pipe, not a file"), at},
        {"a folder", false, [&] { ASSERT_TRUE(QDir().mkdir(at)); }, QStringLiteral("is a folder, not a file"),
         QString()},
        // A device of the test's own, never the system's: a write through a link to one replaced it.
        {"a device", true,
         [&] { ASSERT_EQ(::mknod(QFile::encodeName(at).constData(), S_IFCHR | 0600, makedev(1, 3)), 0); },
         QStringLiteral("is a device, not a file"), QString()},
        {"the user's link to a device", true,
         [&] {
             ASSERT_EQ(::mknod(QFile::encodeName(theirs).constData(), S_IFCHR | 0600, makedev(1, 3)), 0);
             ASSERT_TRUE(QFile::link(theirs, at));
         },
         QStringLiteral("leads to %1, which is a device, not a file").arg(theirs), QString()},
        {"the user's link to a pipe", false,
         [&] {
             ASSERT_EQ(::mkfifo(QFile::encodeName(theirs).constData(), 0600), 0);
             ASSERT_TRUE(QFile::link(theirs, at));
         },
         QStringLiteral("leads to %1, which is a pipe, not a file").arg(theirs), theirs},
        {"the user's link to another user's file others may read", true,
         [&] {
             test_support::Write(theirs, "[Database]\nPassword=otter\n");
             Chmod(theirs, 0644);
             ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);
             ASSERT_TRUE(QFile::link(theirs, at));
         },
         QStringLiteral("leads to %1, which is another user's file: it cannot be made readable by you alone")
             .arg(theirs),
         QString()},
        {"another user's file", true,
         [&] {
             test_support::Write(at, "[Database]\nPassword=otter\n");
             Chmod(at, 0640);
             ASSERT_EQ(::chown(QFile::encodeName(at).constData(), 65534, 65534), 0);
         },
         QStringLiteral("is another user's file: it cannot be made readable by you alone"), QString()},
        {"another user's link", true,
         [&] {
             test_support::Write(theirs, "[Database]\nPassword=otter\n");
             Chmod(theirs, 0600);
             ASSERT_TRUE(QFile::link(theirs, at));
             ASSERT_EQ(::lchown(QFile::encodeName(at).constData(), 65534, 65534), 0);
         },
         QStringLiteral("is a link that is not followed: the link %1 belongs to another user").arg(at),
         QString()},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        if (r.needsRoot && !root) {
            std::cout << "[  NOTE    ] " << r.what << ": only root can give a file to another user or make a "
                      << "device\n";
            continue;
        }
        r.make();
        const struct stat before = test_support::LinkStat(at);
        const QByteArray theirsBefore =
            QFileInfo(theirs).isFile() ? test_support::Bytes(theirs) : QByteArray();
        const unsigned theirsMode = ModeOf(theirs);
        {
            std::optional<test_support::PipeWatch> pipe;
            if (!r.pipe.isEmpty())
                pipe.emplace(r.pipe);
            EXPECT_EQ(rt::settings::FileRefusal(name), r.why);
            EXPECT_EQ(rt::settings::GetSetting(kTorvane, kDatabase, kPassword, QStringLiteral("none")),
                      QStringLiteral("none"));
            EXPECT_FALSE(rt::settings::SaveSetting(kTorvane, kDatabase, kPassword, QStringLiteral("badger")));
            EXPECT_FALSE(rt::settings::DeleteSetting(kTorvane, kDatabase));
            if (pipe) {
                EXPECT_FALSE(pipe->Opened()) << "the pipe was opened";
            }
        }
        const struct stat after = test_support::LinkStat(at);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(ModeOf(theirs), theirsMode);
        if (QFileInfo(theirs).isFile()) {
            EXPECT_EQ(test_support::Bytes(theirs), theirsBefore);
        }
        QFile::remove(at);
        QDir().rmdir(at);
        QFile::remove(theirs);
    }
    // A hive's file is refused the same way.
    const QString hive = InStore(QStringLiteral("HKEY_CURRENT_USER.ini"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(hive).constData(), 0600), 0);
    test_support::PipeWatch pipe(hive);
    EXPECT_EQ(rt::settings::FileRefusal(QStringLiteral("HKEY_CURRENT_USER.ini")),
              QStringLiteral("is a pipe, not a file"));
    EXPECT_FALSE(
        rt::settings::ReadValue(Hive::CurrentUser, QStringLiteral("Software\\Orv"), QStringLiteral("x"))
            .isValid());
    EXPECT_FALSE(rt::settings::KeyExists(Hive::CurrentUser, QStringLiteral("Software\\Orv")));
    EXPECT_FALSE(
        rt::settings::WriteValue(Hive::CurrentUser, QStringLiteral("Software\\Orv"), QStringLiteral("x"), 1));
    EXPECT_FALSE(rt::settings::CreateKey(Hive::CurrentUser, QStringLiteral("Software\\Orv")));
    EXPECT_FALSE(pipe.Opened()) << "the pipe was opened";
    EXPECT_TRUE(S_ISFIFO(test_support::LinkStat(hive).st_mode));
}

// Saves at once, from threads of one program or from two programs of the user, are each kept whole: none
// fails for another's, and none takes away what another just saved in the same file.
TEST(Settings, SavesAtOnceFromThreadsAreEachKept) {
    OwnStore store;
    constexpr int kThreads = 6;
    constexpr int kSaves = 30;
    const QString app = QStringLiteral("Orv"), section = QStringLiteral("AtOnce");
    std::atomic<int> failed{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 1; i <= kSaves; ++i)
                if (!rt::settings::SaveSetting(app, section, QStringLiteral("t%1_%2").arg(t).arg(i),
                                               QString::number(i)))
                    ++failed;
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failed.load(), 0);
    for (int t = 0; t < kThreads; ++t)
        for (int i = 1; i <= kSaves; ++i)
            EXPECT_EQ(rt::settings::GetSetting(app, section, QStringLiteral("t%1_%2").arg(t).arg(i)),
                      QString::number(i))
                << "thread " << t << ", save " << i;
}

TEST(Settings, SavesAtOnceFromTwoProgramsAreEachKept) {
    OwnStore store;
    constexpr int kSaves = 60;
    const QString app = QStringLiteral("Orv"), section = QStringLiteral("AtOnce");
    QProcess writers[2];
    for (int w = 0; w < 2; ++w)
        writers[w].start(QStringLiteral(SETTINGS_WRITER),
                         {app, section, QStringLiteral("p%1_").arg(w), QString::number(kSaves)});
    for (QProcess& writer : writers) {
        ASSERT_TRUE(writer.waitForFinished(120000));
        EXPECT_EQ(writer.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(writer.readAllStandardOutput(), QByteArray("saved 60\n"));
    }
    for (int w = 0; w < 2; ++w)
        for (int i = 1; i <= kSaves; ++i)
            EXPECT_EQ(rt::settings::GetSetting(app, section, QStringLiteral("p%1_%2").arg(w).arg(i)),
                      QString::number(i))
                << "program " << w << ", save " << i;
}

// The settings programs of the user, each saving its own settings into Orv.ini as a second copy would; when
// they end, every setting a program was told was saved must be in the file.
void SaveFromThreePrograms() {
    constexpr int kPrograms = 3;
    constexpr int kSaves = 60;
    const QString app = QStringLiteral("Orv"), section = QStringLiteral("AtOnce");
    QProcess writers[kPrograms];
    for (int w = 0; w < kPrograms; ++w)
        writers[w].start(QStringLiteral(SETTINGS_WRITER),
                         {app, section, QStringLiteral("p%1_").arg(w), QString::number(kSaves)});
    for (int w = 0; w < kPrograms; ++w) {
        ASSERT_TRUE(writers[w].waitForFinished(120000));
        const QByteArray out = writers[w].readAllStandardOutput();
        int failedAt = kSaves + 1;
        std::sscanf(out.constData(), "save %d failed", &failedAt);
        EXPECT_EQ(out, QByteArray("saved 60\n")) << "program " << w;
        for (int i = 1; i < failedAt; ++i)
            EXPECT_EQ(rt::settings::GetSetting(app, section, QStringLiteral("p%1_%2").arg(w).arg(i)),
                      QString::number(i))
                << "program " << w << " was told save " << i << " was done";
    }
}

// A lock file beside the settings that cannot be had: one left by a run under sudo that kept HOME (another
// user's), or a folder at its name. Saves at once from three programs still go one at a time, and none that
// was reported done is lost; the lock file is left as it was.
TEST(Settings, SavesAtOnceBesideALockFileThatCannotBeHadAreEachKept) {
    struct Row {
        const char* what;
        bool needsRoot;
        std::function<void(const QString&)> make;
    };
    const Row rows[] = {
        {"another user's lock file", true,
         [](const QString& lock) {
             test_support::Write(lock, "");
             ASSERT_EQ(::chown(QFile::encodeName(lock).constData(), 65534, 65534), 0);
         }},
        {"a folder at the lock file's name", false,
         [](const QString& lock) { ASSERT_TRUE(QDir().mkdir(lock)); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        if (r.needsRoot && ::geteuid() != 0) {
            std::cout << "[  NOTE    ] " << r.what << ": only root can give a file to another user\n";
            continue;
        }
        OwnStore store;
        const QString lock = InStore(QStringLiteral("Orv.ini.lock"));
        r.make(lock);
        const struct stat before = test_support::LinkStat(lock);
        SaveFromThreePrograms();
        const struct stat after = test_support::LinkStat(lock);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_uid, before.st_uid);
        EXPECT_EQ(after.st_mode, before.st_mode);
    }
}

// Another program that holds an OFD write lock on a file until it is let go of, as one stopped inside a save
// (in a debugger, say) holds its lock.
class LockHeldByAnotherProgram {
public:
    explicit LockHeldByAnotherProgram(const QString& path) {
        int ready[2] = {-1, -1};
        EXPECT_EQ(::pipe2(ready, O_CLOEXEC), 0);
        EXPECT_EQ(::pipe2(release_, O_CLOEXEC), 0);
        const QByteArray name = QFile::encodeName(path);
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only calls safe after a fork of a program with threads.
            ::close(ready[0]);
            ::close(release_[1]);
            const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            const char held = fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 'y' : 'n';
            char until = 0;
            if (::write(ready[1], &held, 1) == 1 && ::read(release_[0], &until, 1) < 0)
                ::_exit(1);
            ::_exit(0);
        }
        ::close(ready[1]);
        ::close(release_[0]);
        char held = 'n';
        EXPECT_EQ(::read(ready[0], &held, 1), 1);
        ::close(ready[0]);
        held_ = held == 'y';
    }
    ~LockHeldByAnotherProgram() { LetGo(); }
    LockHeldByAnotherProgram(const LockHeldByAnotherProgram&) = delete;
    LockHeldByAnotherProgram& operator=(const LockHeldByAnotherProgram&) = delete;
    bool Held() const { return held_; }
    void LetGo() {
        if (pid_ <= 0)
            return;
        ::close(release_[1]);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    int release_[2] = {-1, -1};
    pid_t pid_ = -1;
    bool held_ = false;
};

// The wait for another's save set short for the test, and put back after.
class ShortSaveWait {
public:
    ShortSaveWait() : kept_(rt::settings::SetSaveWait(std::chrono::milliseconds(200))) {}
    ~ShortSaveWait() { rt::settings::SetSaveWait(kept_); }
    ShortSaveWait(const ShortSaveWait&) = delete;
    ShortSaveWait& operator=(const ShortSaveWait&) = delete;

private:
    std::chrono::milliseconds kept_;
};

// A program stopped inside a save holds the lock it took: another program's save waits for it only so long,
// then is refused with a message naming the file and what to do, and saves nothing. Once the lock is let go
// of, saves go through again. The settings file's own lock holds saves apart as the lock file does, and is
// what they take where the lock file cannot be had.
TEST(Settings, ASaveWhileAnotherProgramHoldsTheLockIsRefusedAfterItsWait) {
    struct Row {
        const char* what;
        QString held; // the file the other program locks
        bool lockFileAFolder;
    };
    const Row rows[] = {
        {"the lock file", QStringLiteral("Orv.ini.lock"), false},
        {"the settings file, where the lock file cannot be had", QStringLiteral("Orv.ini"), true},
    };
    const ShortSaveWait wait;
    const QString app = QStringLiteral("Orv"), section = QStringLiteral("Held");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        OwnStore store;
        if (r.lockFileAFolder) {
            ASSERT_TRUE(QDir().mkdir(InStore(QStringLiteral("Orv.ini.lock"))));
        }
        LockHeldByAnotherProgram other(InStore(r.held));
        ASSERT_TRUE(other.Held());
        QString why;
        EXPECT_FALSE(
            rt::settings::SaveSetting(app, section, QStringLiteral("Size"), QStringLiteral("7"), &why));
        EXPECT_EQ(why,
                  QStringLiteral("The settings file %1 was not saved: another program of yours has been "
                                 "saving it for 0.2 seconds. If one is stopped (in a debugger, say), let it "
                                 "go on or close it, then try again.")
                      .arg(InStore(QStringLiteral("Orv.ini"))));
        EXPECT_EQ(rt::settings::GetSetting(app, section, QStringLiteral("Size")), QString());
        other.LetGo();
        EXPECT_TRUE(
            rt::settings::SaveSetting(app, section, QStringLiteral("Size"), QStringLiteral("7"), &why))
            << why.toStdString();
        EXPECT_EQ(rt::settings::GetSetting(app, section, QStringLiteral("Size")), QStringLiteral("7"));
    }
}

// A save killed part way leaves its private folder beside the settings file (.Orv.ini. and sixteen letters
// or digits), empty or with the text it was writing. The next save clears such folders of the user's away;
// a name that only looks like one, and a link at such a name, stay, and nothing a link leads to is touched.
TEST(Settings, WhatAKilledSaveLeftIsClearedByTheNextSave) {
    OwnStore store;
    const QString empty = InStore(QStringLiteral(".Orv.ini.Ab3dEf7hIj1lMn5p"));
    const QString written = InStore(QStringLiteral(".Orv.ini.Zy9xWv5uTs1rQp7o"));
    const QString notOne = InStore(QStringLiteral(".Orv.ini.short"));
    const QString link = InStore(QStringLiteral(".Orv.ini.Li4kLi4kLi4kLi4k"));
    const QString elsewhere = store.Outside(QStringLiteral("elsewhere"));
    for (const QString& folder : {empty, written, notOne, elsewhere})
        ASSERT_TRUE(QDir().mkdir(folder));
    test_support::Write(written + QStringLiteral("/new"), "[AtOnce]\np0_1=1\n");
    test_support::Write(elsewhere + QStringLiteral("/new"), "kept");
    ASSERT_TRUE(QFile::link(elsewhere, link));

    ASSERT_TRUE(rt::settings::SaveSetting(QStringLiteral("Orv"), QStringLiteral("Left"), QStringLiteral("x"),
                                          QStringLiteral("1")));
    EXPECT_FALSE(QFileInfo::exists(empty));
    EXPECT_FALSE(QFileInfo::exists(written));
    EXPECT_TRUE(QFileInfo(notOne).isDir());
    EXPECT_TRUE(S_ISLNK(test_support::LinkStat(link).st_mode));
    EXPECT_EQ(test_support::Bytes(elsewhere + QStringLiteral("/new")), QByteArray("kept"));
}

// A link at the lock file's name is taken as at the settings files' own names: the user's own, where no one
// else could have put it, is followed and the lock file made where it leads, the user's alone; another
// user's is not followed, nothing is made where it leads, and saves go on under the settings file's lock.
TEST(Settings, ALinkAtTheLockFilesNameIsTakenAsAtTheSettingsFilesNames) {
    struct Row {
        const char* what;
        bool theirs;
    };
    for (const Row& r : {Row{"the user's own link", false}, Row{"another user's link", true}}) {
        SCOPED_TRACE(r.what);
        if (r.theirs && ::geteuid() != 0) {
            std::cout << "[  NOTE    ] " << r.what << ": only root can give a link to another user\n";
            continue;
        }
        OwnStore store;
        const QString target = store.Outside(QStringLiteral("locks/Orv.ini.lock"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(target).path()));
        const QString lock = InStore(QStringLiteral("Orv.ini.lock"));
        ASSERT_TRUE(QFile::link(target, lock));
        if (r.theirs) {
            ASSERT_EQ(::lchown(QFile::encodeName(lock).constData(), 65534, 65534), 0);
        }
        ASSERT_TRUE(rt::settings::SaveSetting(QStringLiteral("Orv"), QStringLiteral("Linked"),
                                              QStringLiteral("x"), QStringLiteral("1")));
        EXPECT_EQ(
            rt::settings::GetSetting(QStringLiteral("Orv"), QStringLiteral("Linked"), QStringLiteral("x")),
            QStringLiteral("1"));
        EXPECT_TRUE(S_ISLNK(test_support::LinkStat(lock).st_mode));
        if (r.theirs) {
            EXPECT_FALSE(QFileInfo::exists(target));
        } else {
            EXPECT_TRUE(QFileInfo(target).isFile());
            EXPECT_EQ(ModeOf(target), 0600u);
        }
    }
}

TEST(Settings, PerUserApplicationSettings) {
    const QString app = QStringLiteral("Orv"), section = QStringLiteral("Diagnostics");
    EXPECT_EQ(rt::settings::GetSetting(app, section, QStringLiteral("Trace"), QStringLiteral("Off")),
              QStringLiteral("Off"));
    ASSERT_TRUE(
        rt::settings::SaveSetting(app, section, QStringLiteral("Trace"), QStringLiteral("On, verbose")));
    ASSERT_TRUE(rt::settings::SaveSetting(app, section, QStringLiteral("Level"), QStringLiteral("2")));
    EXPECT_EQ(rt::settings::GetSetting(app, section, QStringLiteral("Trace")), QStringLiteral("On, verbose"));
    ASSERT_TRUE(rt::settings::DeleteSetting(app, section, QStringLiteral("Trace")));
    EXPECT_EQ(rt::settings::GetSetting(app, section, QStringLiteral("Trace"), QStringLiteral("gone")),
              QStringLiteral("gone"));
    EXPECT_EQ(rt::settings::GetSetting(app, section, QStringLiteral("Level")), QStringLiteral("2"));
    ASSERT_TRUE(rt::settings::DeleteSetting(app, section));
    EXPECT_EQ(rt::settings::GetSetting(app, section, QStringLiteral("Level")), QString());
}

} // namespace

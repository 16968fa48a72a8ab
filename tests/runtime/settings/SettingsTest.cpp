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
#include <functional>
#include <iostream>
#include <optional>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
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

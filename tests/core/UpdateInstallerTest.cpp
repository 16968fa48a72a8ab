// The check for an update installer at start-up: which installer is offered, and which never is.

#include "tests/core/StartupFixture.h"

namespace {

using namespace startup_fixture;

TEST_F(Startup, UpdateAgentCanEndTheProgramBeforeTheSplash) {
    rt::settings::SaveSetting(QString::fromLatin1(kUpdateAgentApp), QString::fromLatin1(kUpdateAgentSection),
                              QStringLiteral("Torvane"), QStringLiteral("UpdateTVN09.exe"));
    modMain::Main();
    EXPECT_EQ(windows.mainUnloaded, 1);
    EXPECT_EQ(windows.splashShown, 0);
    EXPECT_FALSE(gStartupComplete);
    EXPECT_TRUE(boxes.Calls.empty());
}

// Installers named with the product code and a two-digit revision, against the installed revision.
TEST_F(Startup, UpdateInstallerQuestion) {
    struct Row {
        const char* installer; // nullptr: no Updates folder
        QVariant revision;     // invalid: missing
        bool asked;
    };
    const Row rows[] = {
        {"UpdateTVN07.exe", QStringLiteral("7"), false},
        {"UpdateTVN07.exe", QStringLiteral("6"), true},
        {"UpdateTVN07.exe", 6, true},
        {"UpdateTVN01.exe", QVariant(), true},
        {"UpdateTVN00.exe", QVariant(), false},
        {"updatetvn12.EXE", QStringLiteral("11"), true}, // names compared without regard to case
        {"UpdateHDN09.exe", QVariant(), false},          // another product's installer
        {nullptr, QVariant(), false},
    };
    for (const Row& r : rows) {
        const std::string label = r.installer ? r.installer : "(no Updates folder)";
        QDir(plan.Folder() + QStringLiteral("/Databases/Updates")).removeRecursively();
        QFile::remove(QDir(rt::settings::StoreFolder()).filePath(QStringLiteral("HKEY_LOCAL_MACHINE.ini")));
        if (r.installer)
            PutInstaller(QString::fromLatin1(r.installer));
        if (r.revision.isValid())
            SetRevision(r.revision);
        boxes.Calls.clear();
        programEnds = 0;
        started.clear();
        boxes.Script(Answer::No);
        gDatabasePath = plan.Path();
        modMain::CheckForUpgrade();
        boxes.Scripted.clear();
        ASSERT_EQ(boxes.Calls.size(), r.asked ? 1u : 0u) << label;
        EXPECT_EQ(programEnds, r.asked ? 1 : 0) << label;
        EXPECT_TRUE(started.isEmpty()) << label;
        if (r.asked) {
            EXPECT_EQ(boxes.Calls[0].prompt,
                      QStringLiteral("Your Torvane needs updating to the latest version.\r\n\r\nThe "
                                     "installer is ") +
                          plan.Folder() + QStringLiteral("/Databases/Updates/") +
                          QString::fromLatin1(r.installer) +
                          QStringLiteral("\r\n\r\nDo you want to install it now ?"));
            EXPECT_EQ(boxes.Calls[0].defaultButton, 2) << "No";
            EXPECT_EQ(boxes.Calls[0].buttons, Buttons::YesNo);
            EXPECT_EQ(boxes.Calls[0].icon, Icon::Question);
            EXPECT_EQ(boxes.Calls[0].title, QStringLiteral("Torvane"));
        }
    }
}

// The Updates folder is the one beside the database file, whatever the file and its folders are called.
TEST_F(Startup, UpdatesFolderIsBesideTheDatabaseFile) {
    const QStringList folders = {QStringLiteral("/Plans"), QStringLiteral("/old tvn.mdb files"),
                                 QStringLiteral("/TVN.MDB")};
    for (const QString& sub : folders) {
        for (const QString& file : {QStringLiteral("tvn.mdb"), QStringLiteral("clients.db")}) {
            const QString folder = plan.Folder() + sub;
            SCOPED_TRACE((folder + QLatin1Char('/') + file).toStdString());
            PutInstallerIn(folder + QStringLiteral("/Updates"), QStringLiteral("UpdateTVN05.exe"));
            boxes.Calls.clear();
            gDatabasePath = folder + QLatin1Char('/') + file;
            modMain::CheckForUpgrade();
            ASSERT_EQ(boxes.Calls.size(), 1u);
            EXPECT_TRUE(boxes.Calls[0].prompt.contains(QStringLiteral("The installer is ") + folder +
                                                       QStringLiteral("/Updates/UpdateTVN05.exe")))
                << boxes.Calls[0].prompt.toStdString();
            EXPECT_TRUE(started.isEmpty());
            QDir(folder + QStringLiteral("/Updates")).removeRecursively();
        }
    }
}

// An installer anyone but the user or root could have put or changed is never started, and start-up goes
// on with no box (any member may put one there, and it would stand in every member's start-up): the error
// log names it and why. One kept as the user or root keeps it is offered.
TEST_F(Startup, InstallerOthersCouldHaveChangedIsNeverStarted) {
    const QString updates = plan.Folder() + QStringLiteral("/Databases/Updates");
    const QString path = updates + QStringLiteral("/UpdateTVN05.exe");
    const bool canGiveAway = ::geteuid() == 0;
    struct Row {
        const char* what;
        mode_t fileMode;
        mode_t folderMode;
        bool link;       // the installer's name is a link to a file kept as it should be
        bool otherOwner; // the file belongs to another user (needs root to arrange)
        const char* why; // the reason given; null: offered
    };
    const Row rows[] = {
        {"kept by the user", 0755, 0755, false, false, nullptr},
        {"in a folder anyone may write with the sticky bit", 0700, 01777, false, false, nullptr},
        {"a link", 0755, 0755, true, false, "it is not a regular file"},
        {"another user's", 0755, 0755, false, true, "it belongs to another user"},
        {"group-writable", 0775, 0755, false, false, "other users may change it"},
        {"writable by anyone", 0757, 0755, false, false, "other users may change it"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        if (r.otherOwner && !canGiveAway) {
            std::cout << "[  NOTE    ] " << r.what << ": only root can give a file to another user\n";
            continue;
        }
        QDir(updates).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(updates));
        const QString target = r.link ? plan.Folder() + QStringLiteral("/real.exe") : path;
        QFile file(target);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        if (r.link) {
            ASSERT_TRUE(QFile::link(target, path));
        }
        ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), r.fileMode), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(updates).constData(), r.folderMode), 0);
        if (r.otherOwner) {
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        }

        QFile::remove(modMain::ErrorLogPath());
        CheckForUpgradeAnsweringYes();
        if (r.why) {
            EXPECT_TRUE(boxes.Calls.empty()) << boxes.Calls[0].prompt.toStdString();
            EXPECT_TRUE(ErrorLog().contains(QStringLiteral("The update installer ") + path +
                                            QStringLiteral(" was passed over: ") +
                                            QString::fromLatin1(r.why) + QLatin1Char('.')))
                << ErrorLog().toStdString();
            EXPECT_TRUE(started.isEmpty());
            EXPECT_EQ(programEnds, 0);
        } else {
            ASSERT_EQ(boxes.Calls.size(), 1u);
            EXPECT_TRUE(boxes.Calls[0].prompt.startsWith(QStringLiteral("Your Torvane needs updating")));
            EXPECT_EQ(started, QStringList{path});
            EXPECT_EQ(programEnds, 1);
        }
        QFile::remove(plan.Folder() + QStringLiteral("/real.exe"));
    }
    ::chmod(QFile::encodeName(updates).constData(), 0755);
    QDir(updates).removeRecursively();
}

// The revision is read from the installer's name, so an Updates folder in which anyone but the user or
// root may rename files is refused with a box naming it and saying why, whatever it holds: a colleague
// could have given the user's own older installer a newer one's name. The sticky bit leaves renaming a
// file to its owner, the folder's owner and root, so the team's folder (group-writable, sticky, root's)
// serves.
TEST_F(Startup, AnUpdatesFolderOthersMayRenameFilesInIsRefused) {
    const QString updates = plan.Folder() + QStringLiteral("/Databases/Updates");
    const QString folderBox =
        QStringLiteral("No update installer in the folder ") + updates +
        QStringLiteral(
            "/ was offered: %1, so the version an installer's name gives cannot be trusted.\r\n\r\n"
            "Please ask your network administrator to give the Updates folder to root with the "
            "sticky bit (for instance chmod 3770 Updates).");
    const QString renamed = QStringLiteral("other users may rename the files in it, as it lets them write in "
                                           "it without the sticky bit");
    struct Row {
        mode_t mode;
        bool otherOwner; // the folder belongs to another user (needs root to arrange)
        QString why;     // empty: the installer is offered
    };
    const Row rows[] = {
        {0755, false, QString()},
        {03770, false, QString()},
        {01777, false, QString()},
        {0775, false, renamed},
        {02770, false, renamed},
        {0757, false, renamed},
        {03770, true, QStringLiteral("it belongs to another user, who may rename the files in it")},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(QString::number(r.mode, 8).toStdString() + (r.otherOwner ? " another user's" : ""));
        if (r.otherOwner && ::geteuid() != 0) {
            std::cout << "[  NOTE    ] only root can give a folder to another user\n";
            continue;
        }
        QDir(updates).removeRecursively();
        PutInstaller(QStringLiteral("UpdateTVN09.exe")); // the user's own UpdateTVN03.exe, renamed
        ASSERT_EQ(::chmod(QFile::encodeName(updates).constData(), r.mode), 0);
        if (r.otherOwner) {
            ASSERT_EQ(::chown(QFile::encodeName(updates).constData(), 65534, 65534), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(updates).constData(), r.mode), 0);
        }
        SetRevision(5);
        CheckForUpgradeAnsweringYes();
        ASSERT_EQ(boxes.Calls.size(), 1u);
        if (r.why.isEmpty()) {
            ExpectOffered(updates + QStringLiteral("/UpdateTVN09.exe"));
            EXPECT_EQ(programEnds, 1);
        } else {
            EXPECT_EQ(boxes.Calls[0].prompt, folderBox.arg(r.why));
            EXPECT_EQ(boxes.Calls[0].icon, Icon::Exclamation);
            EXPECT_EQ(boxes.Calls[0].title, QStringLiteral("Torvane"));
            EXPECT_TRUE(started.isEmpty());
            EXPECT_EQ(programEnds, 0);
        }
    }
    QDir(updates).removeRecursively();
    QFile::remove(QDir(rt::settings::StoreFolder()).filePath(QStringLiteral("HKEY_LOCAL_MACHINE.ini")));
}

// A higher-numbered installer that fails a check (a colleague's, one others may change, a link) hides no
// genuine one: the highest that passes every check is offered, and each passed over is named in the error
// log with why. When none passes, nothing starts and no box is shown.
TEST_F(Startup, TheHighestInstallerThatPassesEveryCheckIsOffered) {
    const QString updates = plan.Folder() + QStringLiteral("/Databases/Updates");
    const bool root = ::geteuid() == 0;
    enum class Plant { OtherUsers, GroupWritable, Link };
    struct Row {
        const char* what;
        Plant plant;
        std::vector<const char*> genuine; // the user's own installers beside UpdateTVN99.exe
        const char* offered;              // null: none
        const char* why;                  // why UpdateTVN99.exe was passed over
    };
    const Row rows[] = {
        {"a colleague's",
         Plant::OtherUsers,
         {"UpdateTVN05.exe"},
         "UpdateTVN05.exe",
         "it belongs to another user"},
        {"group-writable",
         Plant::GroupWritable,
         {"UpdateTVN05.exe", "UpdateTVN04.exe"},
         "UpdateTVN05.exe",
         "other users may change it"},
        {"a link",
         Plant::Link,
         {"UpdateTVN06.exe", "UpdateTVN05.exe"},
         "UpdateTVN06.exe",
         "it is not a regular file"},
        {"with nothing genuine newer",
         Plant::GroupWritable,
         {"UpdateTVN03.exe"},
         nullptr,
         "other users may change it"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        if (r.plant == Plant::OtherUsers && !root) {
            std::cout << "[  NOTE    ] " << r.what << ": only root can give a file to another user\n";
            continue;
        }
        QDir(updates).removeRecursively();
        QFile::remove(modMain::ErrorLogPath());
        for (const char* name : r.genuine)
            PutInstaller(QString::fromLatin1(name));
        const QString planted = updates + QStringLiteral("/UpdateTVN99.exe");
        if (r.plant == Plant::Link) {
            ASSERT_TRUE(
                QFile::link(updates + QLatin1Char('/') + QString::fromLatin1(r.genuine.back()), planted));
        } else {
            PutInstaller(QStringLiteral("UpdateTVN99.exe"));
            if (r.plant == Plant::OtherUsers) {
                ASSERT_EQ(::chown(QFile::encodeName(planted).constData(), 65534, 65534), 0);
            }
            ASSERT_EQ(::chmod(QFile::encodeName(planted).constData(),
                              r.plant == Plant::GroupWritable ? 0775 : 0755),
                      0);
        }
        SetRevision(3);
        CheckForUpgradeAnsweringYes();
        ASSERT_EQ(boxes.Calls.size(), r.offered ? 1u : 0u);
        const QString passedOver = QStringLiteral("The update installer ") + planted +
                                   QStringLiteral(" was passed over: ") + QString::fromLatin1(r.why) +
                                   QLatin1Char('.');
        EXPECT_TRUE(ErrorLog().contains(passedOver)) << ErrorLog().toStdString();
        if (r.offered) {
            const QString offered = updates + QLatin1Char('/') + QString::fromLatin1(r.offered);
            EXPECT_TRUE(boxes.Calls[0].prompt.contains(QStringLiteral("The installer is ") + offered +
                                                       QStringLiteral("\r\n")))
                << boxes.Calls[0].prompt.toStdString();
            EXPECT_EQ(started, QStringList{offered});
            EXPECT_EQ(programEnds, 1);
        } else {
            EXPECT_TRUE(started.isEmpty());
            EXPECT_EQ(programEnds, 0);
        }
    }
    QDir(updates).removeRecursively();
    QFile::remove(modMain::ErrorLogPath());
    QFile::remove(QDir(rt::settings::StoreFolder()).filePath(QStringLiteral("HKEY_LOCAL_MACHINE.ini")));
}

// Of several installers the highest revision is offered, whatever order their names come in.
TEST_F(Startup, TheHighestRevisionWaitingIsOffered) {
    struct Row {
        std::vector<const char*> installers;
        int revision;
        const char* offered; // nullptr: no question
    };
    const Row rows[] = {
        {{"UpdateTVN00.exe", "UpdateTVN99.exe"}, 5, "UpdateTVN99.exe"},
        {{"UpdateTVN04.exe", "UpdateTVN06.exe"}, 5, "UpdateTVN06.exe"},
        {{"UpdateTVN07.exe", "updatetvn12.EXE", "UpdateTVN09.exe"}, 8, "updatetvn12.EXE"},
        {{"UpdateTVN0a.exe", "UpdateTVN07.exe"}, 5, "UpdateTVN07.exe"}, // "0a" reads as revision 0
        {{"UpdateTVN03.exe", "UpdateTVN05.exe"}, 5, nullptr},
    };
    const QString updates = plan.Folder() + QStringLiteral("/Databases/Updates");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.offered ? r.offered : "(none)");
        QDir(updates).removeRecursively();
        for (const char* name : r.installers)
            PutInstaller(QString::fromLatin1(name));
        SetRevision(r.revision);
        boxes.Calls.clear();
        boxes.Script(Answer::No);
        gDatabasePath = plan.Path();
        modMain::CheckForUpgrade();
        boxes.Scripted.clear();
        if (!r.offered) {
            EXPECT_TRUE(boxes.Calls.empty());
            continue;
        }
        ASSERT_EQ(boxes.Calls.size(), 1u);
        EXPECT_TRUE(boxes.Calls[0].prompt.contains(QStringLiteral("The installer is ") + updates +
                                                   QLatin1Char('/') + QString::fromLatin1(r.offered) +
                                                   QStringLiteral("\r\n")))
            << boxes.Calls[0].prompt.toStdString();
    }
    QDir(updates).removeRecursively();
    QFile::remove(QDir(rt::settings::StoreFolder()).filePath(QStringLiteral("HKEY_LOCAL_MACHINE.ini")));
}

// Boxes as RecordingMessageBoxService records them; while the Yes/No question stands open (after the
// installer was checked, before it runs) it carries out the change it was given.
class ChangingWhileAsked : public rt::ui::RecordingMessageBoxService {
public:
    Answer Show(const rt::ui::MessageBoxRequest& request) override {
        if (request.buttons == Buttons::YesNo && change) {
            change();
            change = {};
        }
        return RecordingMessageBoxService::Show(request);
    }
    std::function<void()> change;
};

// The file that passed the check is the one run, whatever its name or its folder's name leads to once the
// check is over (a group member may rename files in a shared folder; whoever may write above it may
// rename the folder). The installers are scripts that write their tag into a pipe the test reads.
TEST_F(Startup, TheInstallerCheckedIsTheInstallerRun) {
    const QString updates = plan.Folder() + QStringLiteral("/Databases/Updates");
    const QString path = updates + QStringLiteral("/UpdateTVN05.exe");
    const bool canGiveAway = ::geteuid() == 0;
    enum class Change { None, Name, NameToAnotherUsers, Folder };
    struct Row {
        const char* what;
        Change change;
        mode_t mode;     // the genuine installer's
        const char* ran; // what the pipe receives: the tag of the file run
        bool detailsBox; // the failure to start is shown
    };
    const Row rows[] = {
        {"nothing changed", Change::None, 0755, "genuine\n", false},
        {"another file renamed onto its name", Change::Name, 0755, "genuine\n", false},
        {"another user's file renamed onto its name", Change::NameToAnotherUsers, 0755, "genuine\n", false},
        {"its folder renamed and another put in its place", Change::Folder, 0755, "genuine\n", false},
        {"not executable", Change::None, 0644, "", true},
    };
    VersionUpgrade::SetInstallerStarter({}); // the real one
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        if (r.change == Change::NameToAnotherUsers && !canGiveAway) {
            std::cout << "[  NOTE    ] " << r.what << ": only root can give a file to another user\n";
            continue;
        }
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        // The write end stays open across exec so that the installer inherits it; the read end does not.
        ASSERT_EQ(::fcntl(pipeEnds[0], F_SETFD, FD_CLOEXEC), 0);
        const auto script = [&pipeEnds](const QString& file, const char* tag, mode_t mode) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // /dev/fd/N, not >&N: the pipe's number may pass 9, beyond what dash redirects.
            f.write(QStringLiteral("#!/bin/sh\necho %1 >/dev/fd/%2\n")
                        .arg(QLatin1String(tag))
                        .arg(pipeEnds[1])
                        .toUtf8());
            f.close();
            ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), mode), 0);
        };
        QDir(updates).removeRecursively();
        QDir(updates + QStringLiteral(".old")).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(updates));
        script(path, "genuine", r.mode);
        const QString other = plan.Folder() + QStringLiteral("/other.exe");
        script(other, "other", 0755);
        if (r.change == Change::NameToAnotherUsers) {
            ASSERT_EQ(::chown(QFile::encodeName(other).constData(), 65534, 65534), 0);
        }

        ChangingWhileAsked asked;
        asked.Script(Answer::Yes);
        asked.change = [&] {
            if (r.change == Change::Name || r.change == Change::NameToAnotherUsers) {
                ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()),
                          0);
            } else if (r.change == Change::Folder) {
                ASSERT_TRUE(QDir().rename(updates, updates + QStringLiteral(".old")));
                ASSERT_TRUE(QDir().mkpath(updates));
                ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()),
                          0);
            }
        };
        programEnds = 0;
        gDatabasePath = plan.Path();
        modMain::CheckForUpgrade();
        ::close(pipeEnds[1]);
        // The end of the pipe: every copy of its write end is closed once the installer has finished (or
        // the start has failed).
        QByteArray received;
        char buffer[64];
        ssize_t got;
        while ((got = ::read(pipeEnds[0], buffer, sizeof buffer)) != 0) {
            if (got < 0 && errno == EINTR)
                continue;
            ASSERT_GT(got, 0) << std::strerror(errno);
            received.append(buffer, got);
        }
        ::close(pipeEnds[0]);
        EXPECT_EQ(received, QByteArray(r.ran));
        // Each row is seen whatever an earlier one showed.
        EXPECT_EQ(asked.Calls.size(), r.detailsBox ? 2u : 1u);
        if (!asked.Calls.empty()) {
            EXPECT_EQ(asked.Calls[0].buttons, Buttons::YesNo);
        }
        if (r.detailsBox && asked.Calls.size() == 2) {
            EXPECT_EQ(asked.Calls[1].title, QStringLiteral(" ERROR"));
            EXPECT_TRUE(asked.Calls[1].prompt.contains(QStringLiteral("Error Code =53")));
        }
        EXPECT_EQ(programEnds, 1);
        QFile::remove(other);
    }
    QDir(updates).removeRecursively();
    QDir(updates + QStringLiteral(".old")).removeRecursively();
}

// The question may stand open for long: on Yes the installer and its folder are looked at again, and a
// change made meanwhile that would have refused them refuses them now, with the reason; nothing starts.
TEST_F(Startup, WhatChangedWhileTheQuestionStoodIsCheckedOnYes) {
    const QString updates = plan.Folder() + QStringLiteral("/Databases/Updates");
    const QString path = updates + QStringLiteral("/UpdateTVN05.exe");
    const auto chmodTo = [](const QString& at, mode_t mode) {
        return [at, mode] { ASSERT_EQ(::chmod(QFile::encodeName(at).constData(), mode), 0); };
    };
    struct Row {
        const char* what;
        std::function<void()> change;
        const char* why;
        bool needsRoot;
    };
    const Row rows[] = {
        {"the folder made writable by its group without the sticky bit", chmodTo(updates, 0775),
         "its folder has changed: other users may rename the files in it, as it lets them write in it "
         "without "
         "the sticky bit",
         false},
        {"the folder given to another user",
         [&] { ASSERT_EQ(::chown(QFile::encodeName(updates).constData(), 65534, 65534), 0); },
         "its folder has changed: it belongs to another user, who may rename the files in it", true},
        {"the installer made writable by its group", chmodTo(path, 0775), "other users may change it", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        if (r.needsRoot && ::geteuid() != 0) {
            std::cout << "[  NOTE    ] only root can give a folder to another user\n";
            continue;
        }
        QDir(updates).removeRecursively();
        PutInstaller(QStringLiteral("UpdateTVN05.exe"));
        ChangingWhileAsked asked;
        asked.Script(Answer::Yes);
        asked.change = r.change;
        started.clear();
        programEnds = 0;
        gDatabasePath = plan.Path();
        modMain::CheckForUpgrade();
        ASSERT_EQ(asked.Calls.size(), 2u);
        EXPECT_EQ(asked.Calls[0].buttons, Buttons::YesNo);
        EXPECT_EQ(asked.Calls[1].prompt,
                  QStringLiteral("The update installer ") + path + QStringLiteral(" was not started: ") +
                      QString::fromLatin1(r.why) +
                      QStringLiteral(".\r\n\r\nPlease ask your network administrator to "
                                     "check the Updates folder."));
        EXPECT_TRUE(started.isEmpty());
        EXPECT_EQ(programEnds, 0);
    }
    QDir(updates).removeRecursively();
}

// The Updates folder is reached through no link someone else could have put on the way: a colleague's link
// at its name in the team's folder, to a folder of the user's own, is refused with a box naming the link,
// and nothing in that folder is offered. The user's own link, in a folder no one else may change, is
// followed.
TEST_F(Startup, AnUpdatesFolderReachedThroughALinkSomeoneElseCouldHavePutIsRefused) {
    const QString databases = plan.Folder() + QStringLiteral("/Databases");
    const QString updates = databases + QStringLiteral("/Updates");
    QTemporaryDir downloads; // the user's own, with the user's own installer in it
    PutInstallerIn(downloads.path(), QStringLiteral("UpdateTVN09.exe"));
    QDir(updates).removeRecursively();
    ASSERT_TRUE(QFile::link(downloads.path(), updates));
    struct stat kept {};
    ASSERT_EQ(::stat(QFile::encodeName(databases).constData(), &kept), 0);
    const struct {
        mode_t databasesMode;
        QString why; // empty: offered
    } rows[] = {
        {02770, QStringLiteral("the link ") + updates +
                    QStringLiteral(" could be changed by other users: other users may write in the folder ") +
                    databases},
        {0755, QString()},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(QString::number(r.databasesMode, 8).toStdString());
        ASSERT_EQ(::chmod(QFile::encodeName(databases).constData(), r.databasesMode), 0);
        CheckForUpgradeAnsweringYes();
        ASSERT_EQ(boxes.Calls.size(), 1u);
        if (r.why.isEmpty()) {
            ExpectOffered(updates + QStringLiteral("/UpdateTVN09.exe"));
        } else {
            EXPECT_EQ(
                boxes.Calls[0].prompt,
                QStringLiteral("No update installer in the folder ") + updates +
                    QStringLiteral("/ was offered: ") + r.why +
                    QStringLiteral(", so the version an installer's name gives cannot be trusted.\r\n\r\n"
                                   "Please ask your network administrator to give the Updates folder to "
                                   "root with the sticky bit (for instance chmod 3770 Updates)."));
            EXPECT_TRUE(started.isEmpty());
            EXPECT_EQ(programEnds, 0);
        }
    }
    ::chmod(QFile::encodeName(databases).constData(), kept.st_mode & 07777);
    QFile::remove(updates);
}

TEST_F(Startup, YesStartsTheInstallerThenTheProgramEnds) {
    PutInstaller(QStringLiteral("UpdateTVN05.exe"));
    gDatabasePath = plan.Path();
    boxes.Script(Answer::Yes);
    modMain::CheckForUpgrade();
    EXPECT_EQ(started, (QStringList{plan.Folder() + QStringLiteral("/Databases/Updates/UpdateTVN05.exe")}));
    EXPECT_EQ(programEnds, 1);

    // With the main window open, the program ends through its ordinary close instead.
    windows.mainOpen = true;
    programEnds = 0;
    boxes.Script(Answer::No);
    modMain::CheckForUpgrade();
    EXPECT_EQ(windows.mainClosed, 1);
    EXPECT_EQ(programEnds, 0);
}

TEST_F(Startup, InstallerThatWillNotStartShowsTheDetailsAndEnds) {
    PutInstaller(QStringLiteral("UpdateTVN05.exe"));
    gDatabasePath = plan.Path();
    installerStarts = false;
    boxes.Script(Answer::Yes);
    modMain::CheckForUpgrade();
    ASSERT_EQ(boxes.Calls.size(), 2u);
    const auto& details = boxes.Calls[1];
    EXPECT_EQ(details.title, QStringLiteral(" ERROR"));
    EXPECT_EQ(details.icon, Icon::Critical);
    const QStringList lines = details.prompt.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines[0], QStringLiteral("Exe = ") + rt::AppExeName());
    EXPECT_EQ(lines[2], QStringLiteral("Module = VersionUpgrade"));
    EXPECT_EQ(lines[3], QStringLiteral("Proc = UpgradeRequired()"));
    EXPECT_EQ(lines[4], QStringLiteral("Error Line =0"));
    EXPECT_EQ(lines[5], QStringLiteral("Error Code =53"));
    EXPECT_EQ(boxes.BeepCount, 1);
    EXPECT_EQ(programEnds, 1) << "ended once, by the details box";
}

// An error after the splash is up goes to the reporter as "1" and leaves start-up incomplete, so the
// splash timer never opens the main window.
} // namespace

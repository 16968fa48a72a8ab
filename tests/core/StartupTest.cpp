#include "tests/core/StartupFixture.h"
#include "tests/support/FileModes.h"
#include "tests/support/Files.h"
#include "tests/support/PipeWatch.h"
#include "tests/support/WalkTexts.h"

#include <QFileInfo>

#include <cstring>
#include <memory>
#include <optional>

namespace {

using namespace startup_fixture;

TEST_F(Startup, RefusesAnyLocaleButEnglishUnitedKingdom) {
    modSettingsCheck::SetUserLocaleForTests(QLocale(QLocale::English, QLocale::UnitedStates));
    modMain::Main();
    ASSERT_EQ(boxes.Calls.size(), 1u);
    const auto& box = boxes.Calls[0];
    EXPECT_EQ(box.title, QStringLiteral("Invalid Regional Settings"));
    EXPECT_EQ(box.icon, Icon::Exclamation);
    EXPECT_EQ(box.buttons, Buttons::OKOnly);
    EXPECT_EQ(
        box.prompt,
        QStringLiteral("Your regional settings are currently set to; English (United States). \r\nTorvane "
                       "requires that the regional settings are set to 'English (United Kingdom)' or "
                       "English (British).\r\nPlease set a UK English locale before running the "
                       "application, for instance LANG=en_GB.UTF-8 (with LC_ALL unset or set the same)."));
    EXPECT_EQ(windows.splashShown, 0);
    EXPECT_FALSE(gStartupComplete);
    EXPECT_TRUE(gDatabasePath.isEmpty()) << "nothing after the check runs";

    // The check alone, as other callers use it.
    struct Row {
        QLocale locale;
        bool accepted;
    };
    const Row rows[] = {{QLocale(QLocale::English, QLocale::UnitedKingdom), true},
                        {QLocale(QLocale::English, QLocale::Ireland), false},
                        {QLocale(QLocale::German, QLocale::Germany), false},
                        {QLocale::c(), false}};
    for (const Row& r : rows) {
        modSettingsCheck::SetUserLocaleForTests(r.locale);
        rt::ui::RecordingMessageBoxService quiet;
        EXPECT_EQ(modSettingsCheck::CheckRegionalSettings(false), r.accepted)
            << r.locale.name().toStdString();
        EXPECT_TRUE(quiet.Calls.empty());
    }
    modSettingsCheck::SetUserLocaleForTests(QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(modSettingsCheck::GetLocaleString(modSettingsCheck::LOCALE_USER_DEFAULT,
                                                modSettingsCheck::LOCALE_SLANGUAGE),
              QStringLiteral("English (United Kingdom)"));
    EXPECT_EQ(modSettingsCheck::GetLocaleString(modSettingsCheck::LOCALE_USER_DEFAULT, 0x1001), QString());
}

// A fresh install: no DBPath, so the default file is used and remembered; the splash comes up and start-up
// completes after it.
TEST_F(Startup, MissingDatabasePathFallsBackToTheDefaultAndCompletes) {
    TheVirtualisationChecker().setDebugMode(true);
    modMain::Main();
    EXPECT_EQ(gDatabasePath, plan.Path());
    EXPECT_EQ(
        rt::settings::ReadValue(rt::settings::Hive::CurrentUser, kCurrentUserKey, QStringLiteral("DBPath")),
        QVariant(plan.Path()));
    // The checker was asked about the user's own folder (made for it), then about an empty database folder.
    QStringList checked;
    for (const auto& b : boxes.Calls)
        if (b.prompt.startsWith(QStringLiteral("Checking folder: ")))
            checked << b.prompt.mid(17);
    EXPECT_EQ(checked, (QStringList{UserFolder(), QString()}));
    EXPECT_EQ(windows.splashShown, 1);
    EXPECT_FALSE(windows.completeAtSplash);
    EXPECT_TRUE(gStartupComplete);
    EXPECT_EQ(programEnds, 0);
    EXPECT_TRUE(ErrorLog().isEmpty());
}

TEST_F(Startup, DatabaseFolderGivenToTheChecker) {
    TheVirtualisationChecker().setDebugMode(true);
    struct Row {
        QString dbPath;
        QString folder;
    };
    const Row rows[] = {
        {plan.Path(), plan.Folder() + QStringLiteral("/Databases/")},
        {QStringLiteral("/tvn.mdb"), QStringLiteral("/")},
        {QStringLiteral("tvn.mdb"), QString()},
        // Whatever the file is called, its folder is the folder.
        {plan.Folder() + QStringLiteral("/Databases/plans.db"),
         plan.Folder() + QStringLiteral("/Databases/")},
        {plan.Folder() + QStringLiteral("/Databases"), plan.Folder() + QLatin1Char('/')},
    };
    for (const Row& r : rows) {
        SetDbPath(r.dbPath);
        boxes.Calls.clear();
        modMain::Main();
        ASSERT_GE(boxes.Calls.size(), 4u) << r.dbPath.toStdString();
        EXPECT_EQ(boxes.Calls[2].prompt, QStringLiteral("Checking folder: ") + r.folder)
            << r.dbPath.toStdString();
    }
}

// A plan database's folder that is gone is named, with the mend: until it is made again, anyone who may
// write in the folder above it may make one of theirs at its name.
QString MissingFolderBox(const QString& missing) {
    return QStringLiteral("The folder ") + missing +
           QStringLiteral(" is missing. Make it again at once: until then anyone who may write in ") +
           QFileInfo(missing).path() + QStringLiteral(" may make a folder at its name, or move one there.");
}

TEST_F(Startup, RefusedFolderEndsTheProgramAfterBothChecks) {
    TheVirtualisationChecker().setDebugMode(true);
    SetDbPath(plan.Folder() + QStringLiteral("/nowhere/tvn.mdb"));
    modMain::Main();
    QStringList prompts;
    for (const auto& b : boxes.Calls)
        prompts << b.prompt;
    const QString folder = plan.Folder() + QStringLiteral("/nowhere/");
    EXPECT_EQ(prompts, (QStringList{QStringLiteral("Checking folder: ") + UserFolder(),
                                    QStringLiteral("Folder accepted: ") + UserFolder(),
                                    QStringLiteral("Checking folder: ") + folder,
                                    QStringLiteral("Folder refused: ") + folder,
                                    MissingFolderBox(plan.Folder() + QStringLiteral("/nowhere"))}));
    EXPECT_EQ(programEnds, 1);
    EXPECT_EQ(windows.splashShown, 0);
    EXPECT_FALSE(gStartupComplete);
}

// A stored path that names a folder is named in its box, a file of another name is a missing plan file;
// a missing folder is named as it is. The location dialog follows each; cancelling it after a folder
// refusal ends the program, as nothing can open.
TEST_F(Startup, DatabasePathNotEndingInTheFileNameOffersTheLocationDialog) {
    CountingLocationDialog dialog;
    core::SetDatabaseLocationPort(&dialog);
    const QString missingFile =
        QStringLiteral("Please ask your network administrator to locate the tvn.mdb file");
    const auto folderBox = [](const QString& path) {
        return QStringLiteral("The plan database's location names a folder, not the file:\n") + path +
               QStringLiteral("\nChoose the file tvn.mdb.");
    };
    const auto kindBox = [](const QString& path, const char* kind) {
        return QStringLiteral("The plan database's location names %1, not the file:\n")
                   .arg(QLatin1String(kind)) +
               path + QStringLiteral("\nChoose the file tvn.mdb.");
    };
    const QString pipe = plan.Folder() + QStringLiteral("/Databases/pipe.mdb");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0660), 0);
    const QString linkToPipe = plan.Folder() + QStringLiteral("/Databases/to pipe.mdb");
    ASSERT_TRUE(QFile::link(pipe, linkToPipe));
    const QString linkToDevice = plan.Folder() + QStringLiteral("/Databases/to device.mdb");
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), linkToDevice));
    struct Row {
        QString dbPath;
        QString box;
        int ends;
    };
    const Row rows[] = {
        // Cancelled, the dialog ends the program: it never goes on with the program folder's database.
        {plan.Folder() + QStringLiteral("/Databases"),
         folderBox(plan.Folder() + QStringLiteral("/Databases")), 1},
        {plan.Folder() + QStringLiteral("/Databases/"),
         folderBox(plan.Folder() + QStringLiteral("/Databases/")), 1},
        {plan.Folder() + QStringLiteral("/Databases/clients.db"), missingFile, 1},
        {plan.Folder() + QStringLiteral("/nowhere/Databases"),
         MissingFolderBox(plan.Folder() + QStringLiteral("/nowhere")), 1},
        // Two folders gone: the box names the first, the one to make again.
        {plan.Folder() + QStringLiteral("/gone/deeper/tvn.mdb"),
         MissingFolderBox(plan.Folder() + QStringLiteral("/gone")), 1},
        // A pipe a colleague put there, or a device: named, never opened (open() would wait on the pipe).
        {pipe, kindBox(pipe, "a pipe"), 1},
        {linkToPipe, kindBox(linkToPipe, "a pipe"), 1},
        {linkToDevice, kindBox(linkToDevice, "a device"), 1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.dbPath.toStdString());
        dialog.shown = 0;
        StartFrom(r.dbPath);
        QStringList prompts;
        for (const auto& b : boxes.Calls)
            prompts << b.prompt;
        EXPECT_EQ(prompts, QStringList{r.box});
        EXPECT_EQ(dialog.shown, 1);
        EXPECT_EQ(programEnds, r.ends);
    }
    core::SetDatabaseLocationPort(nullptr);
}

// A plan database's folder that cannot be reached is told as the walk to it found it, then the location
// dialog follows: missing only where a folder is gone (the first, as it stands past a link of the user's),
// a folder on the way, or the one holding the file, that does not let the user in as one she cannot reach,
// with who can change that, a link that leads nowhere (on the way or at the file's own name) as the link,
// with where it points, and a file on the way as no folder.
TEST_F(Startup, AnUnreachableDatabaseFolderIsToldAsTheWalkFoundIt) {
    CountingLocationDialog dialog;
    core::SetDatabaseLocationPort(&dialog);
    const QString p = plan.Folder();
    ASSERT_TRUE(QDir().mkpath(p + QStringLiteral("/real")));
    ASSERT_TRUE(QFile::link(p + QStringLiteral("/real"), p + QStringLiteral("/good")));
    ASSERT_TRUE(QFile::link(p + QStringLiteral("/gone"), p + QStringLiteral("/dead")));
    test_support::Write(p + QStringLiteral("/plain"), "a file");
    // The team's folder, nobody's and its group's alone, as a team's is made: the user is no member yet.
    const QString team = p + QStringLiteral("/team");
    const bool given = test_support::MakeFolderOfOthers(team);
    ASSERT_TRUE(given || ::geteuid() != 0) << "root could not give the folder away";
    // Another user's own folder, which lets no one else in.
    const QString home = p + QStringLiteral("/home");
    ASSERT_TRUE(test_support::MakeFolderOfOthers(home, 0700) || ::geteuid() != 0);
    ASSERT_TRUE(QDir().mkpath(p + QStringLiteral("/links")));
    ASSERT_TRUE(QFile::link(p + QStringLiteral("/links/gone.mdb"), p + QStringLiteral("/links/tvn.mdb")));
    ASSERT_TRUE(QFile::link(p + QStringLiteral("/gone/tvn.mdb"), p + QStringLiteral("/links/plans.mdb")));
    struct Row {
        const char* what;
        QString dbPath;
        QString box;
        bool shut; // run bound by file modes, as root is not
    };
    const Row rows[] = {
        {"gone", p + QStringLiteral("/nowhere/Databases/tvn.mdb"),
         MissingFolderBox(p + QStringLiteral("/nowhere")), false},
        {"gone past a link", p + QStringLiteral("/good/nowhere/Databases/tvn.mdb"),
         MissingFolderBox(p + QStringLiteral("/real/nowhere")), false},
        {"shut", team + QStringLiteral("/Databases/tvn.mdb"),
         QStringLiteral("You cannot reach the folder ") + team + QStringLiteral(" on the way to ") + team +
             QStringLiteral("/Databases: it does not let you in. Its owner, nobody, can change that, or you "
                            "can be made a member of its group, nogroup, whose members may go in."),
         true},
        {"the file directly in a shut folder", team + QStringLiteral("/tvn.mdb"),
         test_support::TeamFolderShutText(team), true},
        {"the file directly in another user's own folder", home + QStringLiteral("/tvn.mdb"),
         QStringLiteral("You cannot reach the folder ") + home +
             QStringLiteral(": it does not let you in. Its owner, nobody, can change that."),
         true},
        {"a dead link as the file's name", p + QStringLiteral("/links/tvn.mdb"),
         test_support::DeadLinkText(p + QStringLiteral("/links/tvn.mdb"),
                                    p + QStringLiteral("/links/gone.mdb")),
         false},
        {"a dead link as the file's name, into a folder gone", p + QStringLiteral("/links/plans.mdb"),
         test_support::DeadLinkText(p + QStringLiteral("/links/plans.mdb"),
                                    p + QStringLiteral("/gone/tvn.mdb")),
         false},
        {"a dead link", p + QStringLiteral("/dead/Databases/tvn.mdb"),
         QStringLiteral("The link ") + p + QStringLiteral("/dead leads nowhere: it points to ") + p +
             QStringLiteral("/gone, where there is nothing."),
         false},
        {"a file", p + QStringLiteral("/plain/Databases/tvn.mdb"),
         QStringLiteral("On the way to ") + p + QStringLiteral("/plain/Databases, ") + p +
             QStringLiteral("/plain is not a folder."),
         false},
    };
    std::string skipped;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        dialog.shown = 0;
        std::optional<test_support::BoundByFileModes> bound;
        if (r.shut && !test_support::BindForRow(bound, r.what, skipped))
            continue;
        StartFrom(r.dbPath);
        bound.reset();
        QStringList prompts;
        for (const auto& b : boxes.Calls)
            prompts << b.prompt;
        EXPECT_EQ(prompts, QStringList{r.box});
        EXPECT_EQ(dialog.shown, 1);
        EXPECT_EQ(programEnds, 1);
    }
    core::SetDatabaseLocationPort(nullptr);
    if (!skipped.empty())
        GTEST_SKIP() << skipped;
}

// A stored path whose folder is missing, that holds a line break, or that is a link someone else could have
// put (in the team's folder, to a plan database of the user's own) is a setting the user can put right:
// the box says what is wrong, the location dialog follows, and a file chosen there starts the program;
// nothing is written through the link.
TEST_F(Startup, DatabasePathToNoUsableFolderOffersTheLocationDialog) {
    class ChoosingDialog : public core::DatabaseLocationPort {
    public:
        explicit ChoosingDialog(QString file) : file_(std::move(file)) {}
        core::DatabaseLocationResult ShowModal() override {
            ++shown;
            gDatabasePath = file_;
            return core::DatabaseLocationResult::Confirmed;
        }
        int shown = 0;

    private:
        QString file_;
    };
    ChoosingDialog dialog(plan.Path());
    core::SetDatabaseLocationPort(&dialog);
    // A colleague's link in the team's folder to a plan database of the user's own.
    const QString team = plan.Folder() + QStringLiteral("/team");
    ASSERT_TRUE(QDir().mkdir(team));
    ASSERT_EQ(::chmod(QFile::encodeName(team).constData(), 02770), 0);
    const QString mine = plan.Folder() + QStringLiteral("/mine.mdb");
    ASSERT_TRUE(QFile::copy(plan.Path(), mine));
    const QByteArray mineBefore = [&] {
        QFile f(mine);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const QString planted = team + QStringLiteral("/tvn.mdb");
    ASSERT_TRUE(QFile::link(mine, planted));
    const QString gone = plan.Folder() + QStringLiteral("/gone/tvn.mdb");
    const QString broken = plan.Folder() + QStringLiteral("/Databases\n/tvn.mdb");
    const struct {
        QString dbPath;
        QString box;
    } rows[] = {
        {gone, MissingFolderBox(plan.Folder() + QStringLiteral("/gone"))},
        {broken, QStringLiteral("The plan database's location holds a line break or another control "
                                "character:\n") +
                     plan.Folder() + QStringLiteral("/Databases\\x0a/tvn.mdb\nChoose the file tvn.mdb.")},
        {planted,
         QStringLiteral("The plan database ") + planted + QStringLiteral(" was not opened. The link ") +
             planted +
             QStringLiteral(" could be changed by other users: other users may write in the folder ") + team +
             QLatin1Char('.')},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.dbPath.toStdString());
        dialog.shown = 0;
        StartFrom(r.dbPath);
        ASSERT_FALSE(boxes.Calls.empty());
        EXPECT_EQ(boxes.Calls[0].prompt, r.box);
        EXPECT_EQ(dialog.shown, 1);
        EXPECT_EQ(programEnds, 0);
        EXPECT_EQ(gDatabasePath, plan.Path());
        EXPECT_TRUE(gStartupComplete);
    }
    QFile f(mine);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll() == mineBefore) << "the user's own database was written through the link";
    core::SetDatabaseLocationPort(nullptr);
}

// A revision setting too large for a revision number is named in a box; start-up goes on to the end,
// offering no installer, as the installed revision is unknown.
TEST_F(Startup, ARevisionSettingTooLargeIsNamedAndStartupGoesOn) {
    PutInstaller(QStringLiteral("UpdateTVN07.exe"));
    for (const QVariant& revision : {QVariant(QStringLiteral("40000")), QVariant(70000)}) {
        SCOPED_TRACE(revision.toString().toStdString());
        SetRevision(revision);
        boxes.Calls.clear();
        gStartupComplete = false;
        windows.splashShown = 0;
        modMain::Main();
        ASSERT_EQ(boxes.Calls.size(), 1u);
        EXPECT_EQ(boxes.Calls[0].prompt,
                  QStringLiteral("The setting Revision of [Software\\Orv Software\\Torvane] in\n") +
                      rt::settings::StoreFolder() + QStringLiteral("/HKEY_LOCAL_MACHINE.ini\nholds ") +
                      revision.toString() +
                      QStringLiteral(", which is no revision number (0 to 32767). No update installer is "
                                     "offered until it is put right."));
        EXPECT_EQ(windows.splashShown, 1);
        EXPECT_TRUE(gStartupComplete);
        EXPECT_TRUE(started.isEmpty());
    }
}

TEST_F(Startup, ErrorAfterTheSplashLeavesStartupIncomplete) {
    SetDbPath(plan.Path());
    windows.raiseAtSplash = true;
    boxes.DefaultReply = Answer::Ignore;
    modMain::Main();
    EXPECT_EQ(windows.splashShown, 1);
    EXPECT_FALSE(gStartupComplete);
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].prompt,
              QStringLiteral("The following error has occurred in procedure/module (1 Main)-6 "
                             "Overflow"));
    EXPECT_TRUE(ErrorLog().contains(QStringLiteral("procedure/module (1 Main)-6 Overflow")));
}

// A restore of the user's killed part way left its hidden folder beside the plan database, holding a copy
// of the file it replaced: the next start-up removes it. Another user's is left, unread.
TEST_F(Startup, AKilledRestoresLeftCopyIsRemovedAtTheNextStart) {
    const QString folder = QFileInfo(plan.Path()).absolutePath();
    const QString own = folder + QStringLiteral("/.tvn.mdb.k1lledRestore000");
    const QString theirs = folder + QStringLiteral("/.tvn.mdb.theirsRestore000");
    const bool root = ::geteuid() == 0;
    for (const QString& stage : root ? QStringList{own, theirs} : QStringList{own}) {
        ASSERT_TRUE(QDir().mkdir(stage));
        test_support::Write(stage + QStringLiteral("/replaced"), "the replaced plan database");
    }
    if (root) {
        ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);
    }
    StartFrom(plan.Path());
    EXPECT_TRUE(gStartupComplete);
    EXPECT_FALSE(QFileInfo::exists(own));
    if (root) {
        EXPECT_TRUE(QFileInfo::exists(theirs + QStringLiteral("/replaced")));
    }
}

// A settings file that is no file (a pipe there held start-up for ever, with no window and no word) or that
// cannot be made the user's alone is named in a box with why, before anything reads it, and the program
// ends; nothing waits on the pipe and nothing there is changed.
TEST_F(Startup, ASettingsFileThatCannotBeUsedIsNamedAndTheProgramEnds) {
    const QString store = rt::settings::StoreFolder();
    ASSERT_TRUE(QDir().mkpath(store));
    const QString elsewhere = plan.Folder() + QStringLiteral("/theirs.ini");
    const auto pipeAt = [](const QString& path) {
        QFile::remove(path); // the settings written so far; put back after the test
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    };
    const QString closing = QStringLiteral("\n\nTorvane keeps the plan database's location and key in its "
                                           "settings files, each a file its user alone may read. Put that "
                                           "right, then start Torvane again.");
    struct Row {
        const char* what;
        bool needsRoot;
        QStringList names; // made in the settings folder
        std::function<void()> make;
        QStringList pipes; // that must never be opened
        QString box;
    };
    const Row rows[] = {
        {"a pipe at Torvane.ini",
         false,
         {QStringLiteral("Torvane.ini")},
         [&] { pipeAt(store + QStringLiteral("/Torvane.ini")); },
         {store + QStringLiteral("/Torvane.ini")},
         QStringLiteral("The settings file\n") + store +
             QStringLiteral("/Torvane.ini\nis a pipe, not a file.") + closing},
        {"pipes at every settings file, and a folder at Orv.ini",
         false,
         {QStringLiteral("HKEY_CURRENT_USER.ini"), QStringLiteral("HKEY_LOCAL_MACHINE.ini"),
          QStringLiteral("Torvane.ini"), QStringLiteral("Orv.ini")},
         [&] {
             pipeAt(store + QStringLiteral("/HKEY_CURRENT_USER.ini"));
             pipeAt(store + QStringLiteral("/HKEY_LOCAL_MACHINE.ini"));
             pipeAt(store + QStringLiteral("/Torvane.ini"));
             QFile::remove(store + QStringLiteral("/Orv.ini"));
             ASSERT_TRUE(QDir().mkdir(store + QStringLiteral("/Orv.ini")));
         },
         {store + QStringLiteral("/HKEY_CURRENT_USER.ini"), store + QStringLiteral("/HKEY_LOCAL_MACHINE.ini"),
          store + QStringLiteral("/Torvane.ini")},
         QStringLiteral("The settings files\n") + store +
             QStringLiteral("/HKEY_CURRENT_USER.ini\nis a pipe, not a "
                            "file.\n\n") +
             store + QStringLiteral("/HKEY_LOCAL_MACHINE.ini\nis a pipe, not a file.\n\n") + store +
             QStringLiteral("/Torvane.ini\nis a pipe, not a file.\n\n") + store +
             QStringLiteral("/Orv.ini\nis a folder, not a file.") + closing},
        {"the user's link at Torvane.ini to another user's file others may read",
         true,
         {QStringLiteral("Torvane.ini")},
         [&] {
             test_support::Write(elsewhere, "[Database]\nPassword=otter\n");
             ASSERT_EQ(::chmod(QFile::encodeName(elsewhere).constData(), 0644), 0);
             ASSERT_EQ(::chown(QFile::encodeName(elsewhere).constData(), 65534, 65534), 0);
             QFile::remove(store + QStringLiteral("/Torvane.ini"));
             ASSERT_TRUE(QFile::link(elsewhere, store + QStringLiteral("/Torvane.ini")));
         },
         {},
         QStringLiteral("The settings file\n") + store + QStringLiteral("/Torvane.ini\nleads to ") +
             elsewhere +
             QStringLiteral(", which is another user's file: it cannot be made readable by you alone.") +
             closing},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        if (r.needsRoot && ::geteuid() != 0) {
            std::cout << "[  NOTE    ] " << r.what << ": only root can give a file to another user\n";
            continue;
        }
        r.make();
        {
            std::vector<std::unique_ptr<test_support::PipeWatch>> pipes;
            for (const QString& pipe : r.pipes)
                pipes.push_back(std::make_unique<test_support::PipeWatch>(pipe));
            StartFrom(plan.Path());
            for (size_t i = 0; i < pipes.size(); ++i)
                EXPECT_FALSE(pipes[i]->Opened()) << r.pipes[i].toStdString() << " was opened";
        }
        ASSERT_EQ(boxes.Calls.size(), 1u);
        EXPECT_EQ(boxes.Calls[0].prompt, r.box);
        EXPECT_EQ(boxes.Calls[0].icon, Icon::Exclamation);
        EXPECT_EQ(programEnds, 1);
        EXPECT_EQ(windows.splashShown, 0);
        EXPECT_FALSE(gStartupComplete);
        EXPECT_TRUE(gDatabasePath.isEmpty()) << "nothing after the check runs";
        EXPECT_EQ(::access(QFile::encodeName(elsewhere).constData(), F_OK) == 0, r.needsRoot);
        for (const QString& name : r.names) {
            QFile::remove(store + QLatin1Char('/') + name);
            QDir().rmdir(store + QLatin1Char('/') + name);
        }
        QFile::remove(elsewhere);
    }
}

} // namespace

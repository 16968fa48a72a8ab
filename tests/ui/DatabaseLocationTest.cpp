#include "core/Globals.h"
#include "core/StartupWindowsPort.h"
#include "core/VersionUpgrade.h"
#include "core/modMain_Database.h"
#include "outside/VirtualisationChecker.h"
#include "runtime/app/AppInfo.h"
#include "runtime/settings/Settings.h"
#include "runtime/ui/MessageBox.h"
#include "tests/support/FileModes.h"
#include "tests/support/PlanDbFixture.h"
#include "tests/support/WalkTexts.h"
#include "tests/ui/Screenshot.h"
#include "ui/main/frmDatabase.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>

namespace {

using rt::ui::Answer;
using rt::ui::Icon;
using test_support::PlanDbFixture;

const QString kKey = QString::fromLatin1(modMain::kSettingsKey);

QVariant StoredDbPath() {
    return rt::settings::ReadValue(rt::settings::Hive::CurrentUser, kKey, QStringLiteral("DBPath"));
}

// The program runs on the database of `current`; `other` is a second good database elsewhere. The file
// dialog answers with `chosen` and notes what it was given.
class DatabaseLocation : public ::testing::Test {
protected:
    void SetUp() override {
        rt::SetAppPathForTests(current.Folder());
        gDatabasePath = current.Path();
        rt::settings::CreateKey(rt::settings::Hive::CurrentUser, kKey);
        rt::settings::WriteValue(rt::settings::Hive::CurrentUser, kKey, QStringLiteral("DBPath"),
                                 current.Path());
        frmDatabase::SetFileChooser([this](QWidget*, const QString& initial, const QString& filter) {
            asked << initial << filter;
            return chosen;
        });
        rt::SetEndProgramAction([this] { ++programEnds; });
    }
    void TearDown() override {
        frmDatabase::SetFileChooser({});
        rt::SetEndProgramAction({});
        TheVirtualisationChecker().setDebugMode(false);
        rt::SetAppPathForTests(QString());
    }
    void Ok(frmDatabase& dialog, const QString& typed) {
        dialog.txtdbPath->setText(typed);
        QTest::mouseClick(dialog.cmdClose, Qt::LeftButton);
    }
    QString MakeFile(const QString& relative, const QByteArray& bytes) {
        const QString path = current.Folder() + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    PlanDbFixture current{QStringLiteral("Databases/tvn.mdb")};
    PlanDbFixture other;
    rt::ui::RecordingMessageBoxService boxes;
    QString chosen;
    QStringList asked;
    int programEnds = 0;
};

TEST_F(DatabaseLocation, ShowsTheCurrentPathOrTheDefault) {
    frmDatabase dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Database Location"));
    EXPECT_EQ(dialog.txtdbPath->text(), current.Path());
    EXPECT_EQ(dialog.lblMsg->text(), QStringLiteral("Click on path to locate the database"));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    dialog.show();
    test_support::Screenshot(dialog, QStringLiteral("frmDatabase"));

    gDatabasePath.clear();
    frmDatabase fresh;
    EXPECT_EQ(fresh.txtdbPath->text(), current.Folder() + QStringLiteral("/Databases/tvn.mdb"));
    EXPECT_TRUE(gDatabasePath.isEmpty()) << "the program's path changes only when OK succeeds";
}

// The file dialog takes only an existing file whose name ends in tvn.mdb, whatever its case.
TEST_F(DatabaseLocation, PathButtonTakesOnlyATvnMdb) {
    const QString capitals = MakeFile(QStringLiteral("Shared/TVN.MDB"), "x");
    const QString foreign = MakeFile(QStringLiteral("Shared/plans.mdb"), "x");
    struct Row {
        QString chosen;
        QString boxText; // empty: no box
        QString pathAfter;
    };
    const Row rows[] = {
        {QString(), QString(), current.Path()}, // cancelled
        {current.Folder() + QStringLiteral("/Shared/gone/tvn.mdb"), QString(), current.Path()},
        {foreign, QStringLiteral("The Company Car database you are looking should be called tvn.mdb"),
         current.Path()},
        {capitals, QString(), capitals},
    };
    for (const Row& r : rows) {
        frmDatabase dialog;
        chosen = r.chosen;
        asked.clear();
        boxes.Calls.clear();
        QTest::mouseClick(dialog.cmdPath, Qt::LeftButton);
        EXPECT_EQ(asked, (QStringList{current.Path(), QStringLiteral("Database (*.mdb)")}));
        EXPECT_EQ(dialog.txtdbPath->text(), r.pathAfter) << r.chosen.toStdString();
        if (r.boxText.isEmpty()) {
            EXPECT_TRUE(boxes.Calls.empty()) << r.chosen.toStdString();
        } else {
            ASSERT_EQ(boxes.Calls.size(), 1u);
            EXPECT_EQ(boxes.Calls[0].prompt, r.boxText);
            EXPECT_EQ(boxes.Calls[0].icon, Icon::Critical);
            EXPECT_EQ(boxes.Calls[0].title, QStringLiteral("Data Location"));
        }
    }
    EXPECT_EQ(gDatabasePath, current.Path()) << "choosing a file changes nothing yet";
}

// Every refusal leaves the program on the database it had and keeps the dialog open.
TEST_F(DatabaseLocation, RefusedPathsChangeNothing) {
    const QString broken = MakeFile(QStringLiteral("Broken/tvn.mdb"), QByteArray(4096, 'z'));
    QDir(current.Folder()).mkpath(QStringLiteral("Empty"));
    struct Row {
        QString typed;
        QString boxText;
        Icon icon;
        QString title;
    };
    const Row rows[] = {
        {current.Folder() + QStringLiteral("/Databases/Other/tvn.mdb"),
         QStringLiteral("The folder ") + current.Folder() +
             QStringLiteral("/Databases/Other/ does not exist. Please choose the folder of tvn.mdb."),
         Icon::Exclamation, QStringLiteral("Data Location")},
        {current.Folder() + QStringLiteral("/Empty/tvn.mdb"),
         QStringLiteral("The correct database has not been located."), Icon::Exclamation,
         QStringLiteral("Database")},
        // A folder typed for the file: its own folder is checked, and it is no database.
        {current.Folder() + QStringLiteral("/Empty"),
         QStringLiteral("The correct database has not been located."), Icon::Exclamation,
         QStringLiteral("Database")},
        {current.Folder() + QStringLiteral("/Gone/Databases"),
         QStringLiteral("The folder ") + current.Folder() +
             QStringLiteral("/Gone/ does not exist. Please choose the folder of tvn.mdb."),
         Icon::Exclamation, QStringLiteral("Data Location")},
        // Whole pages that no key of the setting opens: another key's database looks the same.
        {broken,
         QStringLiteral("The plan database\n") + broken +
             QStringLiteral(
                 "\ndid not open with the key in the setting Password of section [Database] in\n") +
             rt::settings::StoreFolder() +
             QStringLiteral(
                 "/Torvane.ini\nIt was saved with another key, or it is not a plan database. Every "
                 "user of a plan database needs the key it was saved with in that setting."),
         Icon::Exclamation, QStringLiteral("Data Location")},
    };
    for (const Row& r : rows) {
        frmDatabase dialog;
        boxes.Calls.clear();
        Ok(dialog, r.typed);
        ASSERT_EQ(boxes.Calls.size(), 1u) << r.typed.toStdString();
        EXPECT_EQ(boxes.Calls[0].prompt, r.boxText);
        EXPECT_EQ(boxes.Calls[0].icon, r.icon);
        if (!r.title.isEmpty()) {
            EXPECT_EQ(boxes.Calls[0].title, r.title);
        }
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(gDatabasePath, current.Path());
        EXPECT_EQ(StoredDbPath(), QVariant(current.Path()));
    }
}

// A folder typed that cannot be reached is told as the walk to it found it, not as one that does not exist:
// a link that leads nowhere with where it points, a folder that shuts the user out (on the way or the one
// holding the file) with who can change that; a link at the file's own name that leads nowhere likewise.
TEST_F(DatabaseLocation, AFolderNotReachedIsToldAsTheWalkFoundIt) {
    const QString f = current.Folder();
    ASSERT_TRUE(QFile::link(f + QStringLiteral("/nowhere/x"), f + QStringLiteral("/dead")));
    ASSERT_TRUE(QDir().mkpath(f + QStringLiteral("/Links")));
    ASSERT_TRUE(QFile::link(f + QStringLiteral("/Links/gone.mdb"), f + QStringLiteral("/Links/tvn.mdb")));
    const QString shut = f + QStringLiteral("/shut");
    const bool given = test_support::MakeFolderOfOthers(shut);
    ASSERT_TRUE(given || ::geteuid() != 0) << "root could not give the folder away";
    const struct {
        const char* what;
        QString typed;
        QString box;
        bool shut;
    } rows[] = {
        {"a link that leads nowhere", f + QStringLiteral("/dead/tvn.mdb"),
         QStringLiteral("The link ") + f + QStringLiteral("/dead leads nowhere: it points to ") + f +
             QStringLiteral("/nowhere/x, where there is nothing. Please choose the folder of tvn.mdb."),
         false},
        {"a folder that shuts the user out", shut + QStringLiteral("/Databases/tvn.mdb"),
         QStringLiteral("You cannot reach the folder ") + shut + QStringLiteral(" on the way to ") + shut +
             QStringLiteral(
                 "/Databases: it does not let you in. Its owner, nobody, can change that, or you can "
                 "be made a member of its group, nogroup, whose members may go in. Please choose the "
                 "folder of tvn.mdb."),
         true},
        {"the file directly in a shut folder", shut + QStringLiteral("/tvn.mdb"),
         test_support::TeamFolderShutText(shut) + QStringLiteral(" Please choose the folder of tvn.mdb."),
         true},
        {"a dead link as the file's name", f + QStringLiteral("/Links/tvn.mdb"),
         test_support::DeadLinkText(f + QStringLiteral("/Links/tvn.mdb"),
                                    f + QStringLiteral("/Links/gone.mdb")) +
             QStringLiteral(" Please choose the file tvn.mdb."),
         false},
    };
    std::string skipped;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        std::optional<test_support::BoundByFileModes> bound;
        if (r.shut && !test_support::BindForRow(bound, r.what, skipped))
            continue;
        frmDatabase dialog;
        boxes.Calls.clear();
        Ok(dialog, r.typed);
        bound.reset();
        ASSERT_EQ(boxes.Calls.size(), 1u);
        EXPECT_EQ(boxes.Calls[0].prompt, r.box);
        EXPECT_EQ(boxes.Calls[0].title, QStringLiteral("Data Location"));
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(gDatabasePath, current.Path());
    }
    if (given)
        ::chown(QFile::encodeName(shut).constData(), 0, 0);
    if (!skipped.empty())
        GTEST_SKIP() << skipped;
}

// "Virt Debug" switches the checker's trace on; a bare file name has no folder to check.
TEST_F(DatabaseLocation, VirtDebugTracesTheFolderCheck) {
    rt::settings::SaveSetting(QStringLiteral("Orv"), QStringLiteral("TVN"), QStringLiteral("Virt Debug"),
                              QStringLiteral("1"));
    struct Row {
        QString typed;
        QString folder;
    };
    const Row rows[] = {{QStringLiteral("tvn.mdb"), QString()},
                        {other.Path(), other.Folder() + QLatin1Char('/')}};
    for (const Row& r : rows) {
        frmDatabase dialog;
        boxes.Calls.clear();
        Ok(dialog, r.typed);
        ASSERT_FALSE(boxes.Calls.empty());
        EXPECT_EQ(boxes.Calls[0].prompt, QStringLiteral("Checking folder: ") + r.folder);
    }
}

TEST_F(DatabaseLocation, OkTakesAGoodDatabaseAndLooksForAnUpdate) {
    QDir(other.Folder()).mkpath(QStringLiteral("Updates"));
    QFile installer(other.Folder() + QStringLiteral("/Updates/UpdateTVN02.exe"));
    ASSERT_TRUE(installer.open(QIODevice::WriteOnly));
    installer.close();
    // Kept as an installer must be to be offered: only its owner may change it, whatever the umask.
    installer.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                             QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    QFile(other.Folder() + QStringLiteral("/Updates"))
        .setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    boxes.Script(Answer::No);

    frmDatabase dialog;
    Ok(dialog, other.Path());
    EXPECT_EQ(gDatabasePath, other.Path());
    EXPECT_EQ(StoredDbPath(), QVariant(other.Path()));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_TRUE(boxes.Calls[0].prompt.startsWith(QStringLiteral("Your Torvane needs updating")));
    EXPECT_EQ(programEnds, 1) << "no main window here: the program ends at once";
}

TEST_F(DatabaseLocation, CancelChangesNothing) {
    frmDatabase dialog;
    dialog.txtdbPath->setText(other.Path());
    QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(gDatabasePath, current.Path());
    EXPECT_EQ(StoredDbPath(), QVariant(current.Path()));
    EXPECT_TRUE(boxes.Calls.empty());
}

} // namespace

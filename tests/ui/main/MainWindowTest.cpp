#include "tests/ui/main/MainWindowFixture.h"

#include "calc/clsCalculations.h"
#include "calc/clsReport.h"
#include "model/clsFirm.h"
#include "model/clsTVN.h"
#include "outside/UpdateAgent.h"
#include "runtime/app/AppInfo.h"
#include "runtime/settings/Settings.h"
#include "tests/support/SettingsFileRefused.h"
#include "tests/ui/Screenshot.h"
#include "ui/main/frmAbout.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <sys/stat.h>

namespace uitest {
namespace {

using rt::ui::Answer;

class MainWindowTest : public MainWindowFixture {};

// The menus as the window opens: captions, shortcuts, enabled and shown.
TEST_F(MainWindowTest, MenusStartAsDesigned) {
    struct Row {
        const char* name;
        const char* caption;
        const char* shortcut;
        bool enabled;
        bool visible;
    };
    const Row rows[] = {
        {"mnuNew", "&New...", "Ctrl+N", true, true},
        {"mnuOpen", "&Open...", "Ctrl+O", true, true},
        {"mnuClose", "&Close", "", true, true},
        {"mnuSave", "&Save...", "Ctrl+S", false, true},
        {"mnuReplicate", "&Replicate...", "Ctrl+R", false, true},
        {"mnuDlelete", "&Delete...", "Ctrl+D", false, true},
        {"mnuRecentFiles(0)", "", "", true, false},
        {"mnuExit", "E&xit", "", true, true},
        {"mnuInfoRequest", "&Information Request Form...", "", true, true},
        {"mnuEmployeeReports", "View &Report...", "", true, true},
        {"mnuQuickReport", "View Report && &Workings...", "", true, true},
        {"mnuCO2", "Vehicles &CO2 < 75 g/km...", "", true, true},
        {"mnuDatabase", "&Database Setting...", "", true, true},
        {"mnuUpdateFolder", "Update Folder Setting...", "", true, false},
        {"mnuBackup", "&Backup", "", true, true},
        {"mnuRestore", "&Restore", "", true, true},
        {"mnuTileHorz", "Tile &Horizontally", "", true, true},
        {"mnuTileVert", "Tile Vertically", "", true, true},
        {"mnuCascade", "&Cascade", "", true, true},
        {"mnuQuickStart", "&Quick Start...", "", true, true},
        {"mnuHelpButton", "&Help...", "", true, true},
        {"mnuAbout", "&About Torvane...", "", true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        QAction& a = Action(QString::fromLatin1(r.name));
        EXPECT_EQ(a.text(), QString::fromLatin1(r.caption));
        EXPECT_EQ(a.shortcut(), QKeySequence(QString::fromLatin1(r.shortcut)));
        EXPECT_EQ(a.isVisible(), r.visible);
        if (r.visible) {
            EXPECT_EQ(a.isEnabled(), r.enabled);
        }
    }
    QStringList menus;
    for (QAction* m : main->menuBar()->actions())
        menus << m->text();
    EXPECT_EQ(menus, QStringList({"&File", "&Report", "&Tools", "&Window", "&Help"}));
    EXPECT_EQ(main->windowTitle(), "Torvane");
}

TEST_F(MainWindowTest, ToolbarButtonsLeftToRight) {
    auto* bar = main->findChild<QToolBar*>("tlbTop");
    ASSERT_NE(bar, nullptr);
    QStringList seen;
    for (QAction* a : bar->actions()) {
        if (a->isSeparator()) {
            seen << "|";
        } else if (!a->property("tag").isValid()) {
            seen << "placeholder";
        } else {
            EXPECT_FALSE(a->icon().isNull()) << a->objectName().toStdString();
            seen << a->property("key").toString() + "/" + a->property("tag").toString() + "/" + a->toolTip();
        }
    }
    EXPECT_EQ(seen, QStringList({"New/New/New planner", "Open/Open/Open planner", "Save/Save/Save planner",
                                 "Replicate/Replicate/Replicate planner", "placeholder", "//",
                                 "Report/Report/Produce report", "|", "Help/Help/Help"}));
}

// The plan window switches Save, Replicate, Close and the two buttons on and off; Delete, once on,
// stays on.
TEST_F(MainWindowTest, PlanCommandsFollowThePlanWindow) {
    const QStringList switched{"mnuSave", "mnuReplicate", "mnuClose", "tlbTop_Save", "tlbTop_Replicate"};
    main->SwitchPlanCommands(true);
    for (const auto& name : switched)
        EXPECT_TRUE(Action(name).isEnabled()) << name.toStdString();
    EXPECT_TRUE(Action("mnuDlelete").isEnabled());
    main->SwitchPlanCommands(false);
    for (const auto& name : switched)
        EXPECT_FALSE(Action(name).isEnabled()) << name.toStdString();
    EXPECT_TRUE(Action("mnuDlelete").isEnabled());
}

// Only the exact word keeps the quick-start window closed; the open dialog follows either way.
TEST_F(MainWindowTest, LoadShowsQuickStartUnlessContactNameIsNoTip) {
    const struct {
        const char* contact;
        bool quickStart;
    } rows[] = {{"NoTip", false}, {"notip", true}, {"NOTIP", true}, {"", true}, {"ShowTip", true}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.contact);
        log.clear();
        gPlanner->Firm().setContactName(r.contact);
        main->MDIForm_Load();
        QStringList expected{"splash unloaded"};
        if (r.quickStart)
            expected << "quick start modal";
        expected << "open dialog modal";
        EXPECT_EQ(log, expected);
    }
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->isMaximized());
    EXPECT_EQ(main->MdiArea().background().color(), QColor(8, 75, 140));
}

// The plan database refused when the plan object is made (a colleague's link met on the way): one box
// names that, and neither the main window's load nor File, New adds a second one for the object that could
// not be made.
TEST_F(MainWindowTest, APlanDatabaseRefusedAtTheStartIsToldInOneBox) {
    const QString kept = gDatabasePath;
    const QString open = dir.filePath(QStringLiteral("open"));
    ASSERT_TRUE(QDir().mkpath(open));
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0777), 0);
    const QString link = open + QStringLiteral("/tvn.mdb");
    ASSERT_TRUE(QFile::link(kept, link));
    gDatabasePath = link;
    const auto refusals = [&] {
        int n = 0;
        for (const QString& prompt : Prompts())
            n += prompt.contains(QStringLiteral("The link ") + link + QStringLiteral(" could be changed"));
        return n;
    };
    boxes.Calls.clear();
    gPlanner.reset();
    gPlanner = std::make_unique<clsTVN>();
    EXPECT_FALSE(gPlanner->Built());
    EXPECT_EQ(Prompts().size(), 1) << Prompts().join('\n').toStdString();
    EXPECT_EQ(refusals(), 1) << Prompts().join('\n').toStdString();

    log.clear();
    main->MDIForm_Load();
    EXPECT_EQ(log, QStringList{"splash unloaded"});
    EXPECT_EQ(Prompts().size(), 1) << Prompts().join('\n').toStdString();

    Click("mnuNew");
    EXPECT_TRUE(ErrorReports().isEmpty()) << ErrorReports().join('\n').toStdString();
    EXPECT_EQ(Prompts().size(), 2) << Prompts().join('\n').toStdString();
    EXPECT_EQ(refusals(), 2) << "the new plan object's";

    gDatabasePath = kept;
    gPlanner.reset();
    NewPlanner();
}

TEST_F(MainWindowTest, LoadClearsAwayPlansNeverSaved) {
    {
        auto db = Db();
        db->Execute("INSERT INTO tblCustomer (cuName, CuCreated) VALUES ('Never saved', '2024-03-01')");
    }
    main->MDIForm_Load();
    auto db = Db();
    EXPECT_TRUE(modeltest::RowOf(*db, "SELECT CuID FROM tblCustomer WHERE cuName = 'Never saved'").isEmpty());
}

TEST_F(MainWindowTest, ToolbarDispatchesByTag) {
    boxes.DefaultReply = Answer::OK;
    main->tlbTop_ButtonClick("Preview");
    main->tlbTop_ButtonClick("help");
    auto* bar = main->findChild<QToolBar*>("tlbTop");
    QTest::mouseClick(bar->widgetForAction(&Action("tlbTop_Preview")), Qt::LeftButton);
    ASSERT_EQ(boxes.Calls.size(), 3u);
    EXPECT_EQ(boxes.Calls[0].prompt, "Unknown button.tag; Preview");
    EXPECT_EQ(boxes.Calls[1].prompt, "Unknown button.tag; help");
    EXPECT_EQ(boxes.Calls[2].prompt, "Unknown button.tag; ");
    EXPECT_EQ(boxes.Calls[2].title, "Toolbar Error");
    EXPECT_EQ(boxes.Calls[2].icon, rt::ui::Icon::Exclamation);
    EXPECT_TRUE(log.isEmpty());
    EXPECT_TRUE(helpTopics.isEmpty());

    QTest::mouseClick(bar->widgetForAction(&Action("tlbTop_Open")), Qt::LeftButton);
    EXPECT_TRUE(log.contains("open dialog modeless"));
}

// The menu asks for topic 101 itself and through F1; the toolbar only once.
TEST_F(MainWindowTest, HelpReachesTopic101) {
    Click("mnuHelpButton");
    QApplication::processEvents();
    EXPECT_EQ(helpTopics, QList<int>({101, 101}));
    EXPECT_EQ(main->findChild<QMenu*>("mnuHelp")->property("HelpContextID").toInt(), 101);

    helpTopics.clear();
    main->tlbTop_ButtonClick("Help");
    QApplication::processEvents();
    EXPECT_EQ(helpTopics, QList<int>({101}));
}

TEST_F(MainWindowTest, ReferenceCommandsOpenTheirWindows) {
    Click("mnuQuickStart");
    Click("mnuCO2");
    Click("mnuCO2");
    Click("mnuInfoRequest");
    Click("mnuDlelete"); // off until a plan window has been loaded
    main->SwitchPlanCommands(true);
    Click("mnuDlelete");
    EXPECT_EQ(log, QStringList({"quick start modeless", "CO2 list", "CO2 list", "InfoRequest(0)",
                                "delete dialog modal", "open dialog refreshed"}));
    EXPECT_EQ(main->MdiArea().subWindowList().size(), 1);
    EXPECT_EQ(gPlanner->Calculations().Report().ReportFilePath(), rt::AppPath());
    Click("mnuDatabase");
    EXPECT_EQ(locationDialog.shown, 1);
}

// The hidden item records the update folder beside the database the update agent last checked.
TEST_F(MainWindowTest, UpdateFolderSettingRecordsTheFolder) {
    int16_t quit = 0;
    TheUpdateAgent().RunUpdateCheck(rt::AppPath(), "torvane", "Torvane", gDatabasePath, "", quit);
    Click("mnuUpdateFolder");
    EXPECT_EQ(rt::settings::GetSetting(kUpdateAgentApp, kUpdateAgentSection, "Update Folder"),
              QFileInfo(gDatabasePath).absolutePath() + "/Updates/");
}

// Where the settings refuse it, a box says the update folder is not recorded, naming the file and why.
TEST_F(MainWindowTest, UpdateFolderSettingTheSettingsRefuseIsToldInABox) {
    int16_t quit = 0;
    TheUpdateAgent().RunUpdateCheck(rt::AppPath(), "torvane", "Torvane", gDatabasePath, "", quit);
    boxes.Calls.clear();
    {
        const test_support::SettingsFileRefused refused("Orv.ini");
        Click("mnuUpdateFolder");
        ASSERT_EQ(boxes.Calls.size(), 1u);
        EXPECT_EQ(boxes.Calls[0].prompt,
                  QStringLiteral("The settings file %1 was not saved: it is a folder, not a "
                                 "file. Put that right, then try again.\n\nThe update "
                                 "folder is not recorded.")
                      .arg(refused.Path()));
        EXPECT_EQ(boxes.Calls[0].icon, rt::ui::Icon::Exclamation);
    }
    boxes.Calls.clear();
}

TEST_F(MainWindowTest, TilingArrangesChildWindows) {
    main->resize(800, 600);
    main->show();
    auto* a = new QWidget;
    auto* b = new QWidget;
    main->ShowChild(*a);
    main->ShowChild(*b);
    const QRect area = main->MdiArea().viewport()->rect();
    Click("mnuTileHorz");
    auto children = main->MdiArea().subWindowList();
    EXPECT_EQ(children[0]->geometry(), QRect(0, 0, area.width(), area.height() / 2));
    EXPECT_EQ(children[1]->geometry().top(), area.height() / 2);
    Click("mnuTileVert");
    EXPECT_EQ(children[0]->geometry(), QRect(0, 0, area.width() / 2, area.height()));
    EXPECT_EQ(children[1]->geometry().left(), area.width() / 2);
}

// A window of fixed size is moved by tiling, never cut down; the others share the area.
TEST_F(MainWindowTest, TilingKeepsAFixedSizeWindowsSize) {
    main->resize(800, 600);
    main->show();
    auto* fixed = new QWidget;
    fixed->setFixedSize(500, 400);
    auto* other = new QWidget;
    main->ShowChild(*fixed);
    main->ShowChild(*other);
    const QSize before = fixed->size();
    for (const char* item : {"mnuTileHorz", "mnuTileVert"}) {
        SCOPED_TRACE(item);
        Click(item);
        EXPECT_EQ(fixed->size(), before);
    }
}

// The Window menu lists each caption as it reads, "&" and all.
TEST_F(MainWindowTest, WindowMenuShowsACaptionsAmpersand) {
    main->show();
    auto* plan = new QWidget;
    plan->setWindowTitle(QStringLiteral("O'Brien & Sons / Ann"));
    main->ShowChild(*plan);
    QMenu* window = main->findChild<QMenu*>();
    for (QMenu* menu : main->findChildren<QMenu*>())
        if (menu->title() == QLatin1String("&Window"))
            window = menu;
    emit window->aboutToShow();
    QStringList shown;
    for (QAction* item : window->actions())
        shown << item->iconText();
    EXPECT_TRUE(shown.contains(QStringLiteral("1 O'Brien & Sons / Ann")))
        << shown.join(QLatin1Char('|')).toStdString();
}

TEST_F(MainWindowTest, BorderDragDropPutsTheRightEdgeAtX) {
    QWidget w;
    w.setGeometry(10, 20, 200, 50);
    frmMain::BorderDragDrop(w, 500);
    EXPECT_EQ(w.x(), 300);
    EXPECT_EQ(w.y(), 20);
}

TEST_F(MainWindowTest, AboutBoxShowsVersionAndOpensTheAddress) {
    Click("mnuAbout");
    EXPECT_EQ(modals, QStringList({"frmAbout"}));

    frmAbout about;
    const rt::Version v = rt::AppVersion();
    EXPECT_EQ(about.findChild<QLabel*>("lblVersion")->text(),
              QStringLiteral(" Version %1.%2.%3").arg(v.Major).arg(v.Minor).arg(v.Revision));
    EXPECT_EQ(about.windowTitle(), "About Torvane");
    QStringList opened;
    frmAbout::SetUrlOpener([&](const QString& url) { opened << url; });
    auto* address = about.findChild<QLabel*>("Label1");
    EXPECT_EQ(address->text(), address->text().toUpper());
    QTest::mouseClick(address, Qt::LeftButton);
    frmAbout::SetUrlOpener({});
    EXPECT_EQ(opened, QStringList({address->text()}));
    EXPECT_TRUE(boxes.Calls.empty());
}

// A look at the window as the user gets it (pictures when TORVANE_SHOTS names a folder).
TEST_F(MainWindowTest, Screenshot) {
    main->resize(1000, 700);
    main->show();
    auto* child = new QWidget;
    child->setWindowTitle("Company Car Plan for Acme Ltd & Jo Bloggs  Ref. ACME01");
    main->ShowChild(*child)->resize(500, 300);
    main->MdiArea().setBackground(QColor(8, 75, 140));
    QApplication::processEvents();
    test_support::Screenshot(*main, "frmMain");
    const QStringList mainCut = test_support::CutOffControls(*main);
    EXPECT_TRUE(mainCut.isEmpty()) << mainCut.join(u'\n').toStdString();
    frmAbout about;
    about.show();
    QApplication::processEvents();
    test_support::Screenshot(about, "frmAbout");
    const QStringList aboutCut = test_support::CutOffControls(about);
    EXPECT_TRUE(aboutCut.isEmpty()) << aboutCut.join(u'\n').toStdString();
}

} // namespace
} // namespace uitest

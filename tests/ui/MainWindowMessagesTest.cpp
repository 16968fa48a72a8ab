// What the main window's report commands say with no plan open, and the Window menu with a plan whose
// employer name fills its column.

#include "tests/ui/PlanKeepingFixture.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace uitest {
namespace {

const QString kOpenAPlanFirst = QStringLiteral(
    "A report is made from the plan that is open. Open a plan first (File, Open), or start a new one "
    "(File, New).");

// With no plan open each report command says a plan must be open first and makes no report; with the
// plan's window minimised the plan is still open and the report is made.
TEST_F(PlanKeepingTest, TheReportCommandsWithNoPlanOpenAskForOneFirst) {
    const int planId =
        StorePlan(QStringLiteral("Acme Ltd"), QStringLiteral("AC-1"), QStringLiteral("Jo Bloggs"));
    const char* const commands[] = {"mnuEmployeeReports", "mnuQuickReport", "tlbTop_Report"};
    const struct {
        const char* state;
        std::function<void()> reach;
    } states[] = {
        {"at start", [] {}},
        {"after File, Close",
         [&] {
             OpenPlan(planId);
             ASSERT_TRUE(PlanWindowShown());
             Menu("mnuClose");
         }},
    };
    for (const auto& s : states) {
        SCOPED_TRACE(s.state);
        s.reach();
        ASSERT_FALSE(PlanWindowShown());
        for (const char* command : commands) {
            SCOPED_TRACE(command);
            boxes.Calls.clear();
            Menu(command);
            ASSERT_EQ(Prompts(), QStringList{kOpenAPlanFirst});
            EXPECT_EQ(boxes.Calls[0].title, QStringLiteral("View Report"));
            EXPECT_EQ(boxes.Calls[0].icon, rt::ui::Icon::Information);
            EXPECT_TRUE(reports.calls.empty());
            EXPECT_EQ(frmVehicle::Existing(), nullptr) << "no plan window made for it";
        }
    }

    OpenPlan(planId);
    ASSERT_TRUE(PlanWindowShown());
    QMdiSubWindow* child = main->MdiArea().subWindowList().value(0);
    ASSERT_NE(child, nullptr);
    child->showMinimized();
    QCoreApplication::processEvents();
    boxes.Calls.clear();
    Menu("mnuEmployeeReports");
    EXPECT_FALSE(Prompts().contains(kOpenAPlanFirst)) << Prompts().join(u'|').toStdString();
    EXPECT_EQ(reports.calls, std::vector<QString>{QStringLiteral("EmployeeQuickReport(False)")});
    Menu("mnuClose");
}

// File, Close with the plan's window minimised closes that plan as it does a shown one: its unsaved edit
// is asked about, and no window is left holding a plan the program has let go.
TEST_F(PlanKeepingTest, FileCloseWithThePlanWindowMinimisedAsksAboutItsEdits) {
    const int planId =
        StorePlan(QStringLiteral("Acme Ltd"), QStringLiteral("AC-1"), QStringLiteral("Jo Bloggs"));
    OpenPlan(planId);
    ASSERT_TRUE(PlanWindowShown());
    Type(PlanWindow().txtEmployeesName, QStringLiteral("Jo Edited"));
    ASSERT_FALSE(gPlanSaved);
    QMdiSubWindow* child = main->MdiArea().subWindowList().value(0);
    ASSERT_NE(child, nullptr);
    child->showMinimized();
    QCoreApplication::processEvents();
    boxes.Calls.clear();
    boxes.Script(Answer::No);
    Menu("mnuClose");
    EXPECT_EQ(Prompts(), QStringList{kSaveQuestion});
    EXPECT_EQ(frmVehicle::Existing(), nullptr);
}

// The Window menu cuts the plan window's caption at its end as a title bar does: with an employer name as
// long as its column holds, the menu stays narrower than the main window.
TEST_F(PlanKeepingTest, TheWindowMenuCutsALongPlanCaptionAtItsEnd) {
    const QString employer = QStringLiteral("Wide Employer ") + QString(241, QChar('x')); // 255 in all
    const int planId = StorePlan(employer, QStringLiteral("AC-1"), QStringLiteral("Jo Bloggs"));
    OpenPlan(planId);
    ASSERT_TRUE(PlanWindowShown());
    ASSERT_TRUE(PlanWindow().windowTitle().contains(employer));

    QMenuBar& bar = *main->menuBar();
    QMenu* windowMenu = main->findChild<QMenu*>(QStringLiteral("mnuWindow"));
    ASSERT_NE(windowMenu, nullptr);
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.actionGeometry(windowMenu->menuAction()).center());
    QCoreApplication::processEvents();
    ASSERT_TRUE(windowMenu->isVisible());
    Shot(*windowMenu, QStringLiteral("frmMain-window-menu-long-name"));

    QString item;
    for (const QAction* action : windowMenu->actions())
        if (action->text().startsWith(QStringLiteral("&1 ")))
            item = action->text();
    QTest::keyClick(windowMenu, Qt::Key_Escape);
    QCoreApplication::processEvents();
    ASSERT_FALSE(item.isEmpty());

    EXPECT_TRUE(item.startsWith(QStringLiteral("&1 Company Car Plan for Wide Employer xxx")))
        << item.toStdString();
    EXPECT_TRUE(item.endsWith(QChar(0x2026))) << item.toStdString();
    EXPECT_FALSE(item.contains(QStringLiteral("Jo Bloggs")));
    EXPECT_LE(windowMenu->fontMetrics().horizontalAdvance(item.mid(3)), main->width() / 2);
    EXPECT_LT(windowMenu->width(), main->width());
    Menu("mnuClose");
}

} // namespace
} // namespace uitest

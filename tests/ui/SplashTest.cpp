/*
 * Tests the splash window: its size, frame and timer at load, that its first activation makes the
 * plan object only once, and that a timer tick after startup or a left click on the picture opens
 * the main window. In these tests opening the main window is a callback that counts and unloads
 * the splash. The fixture clears the startup flag before each test. After each test it puts the
 * main window access, the plan object and the globals back to empty. The last test checks that the
 * start helper shows the main window only when an access is installed.
 */
#include "core/Globals.h"
#include "model/clsTVN.h"
#include "runtime/app/AppInfo.h"
#include "runtime/ui/MessageBox.h"
#include "tests/support/PlanDbFixture.h"
#include "tests/ui/Screenshot.h"
#include "ui/main/MainWindowAccess.h"
#include "ui/main/clsMain.h"
#include "ui/main/frmSplash.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The splash window over a fresh plan database; the main window is a counter whose showing unloads the
// splash, as the real one's load does.
class Splash : public ::testing::Test {
protected:
    void SetUp() override {
        gDatabasePath = plan.Path();
        gStartupComplete = false;
        // The first callback is what showing the main window runs; unloading the splash in it lets
        // tests see Loaded() turn false. The second returns no widget.
        ui::SetMainWindowAccess({[this] {
                                     ++mainShown;
                                     frmSplash::Unload();
                                 },
                                 [] { return static_cast<QWidget*>(nullptr); }});
    }
    void TearDown() override {
        // The splash goes first and its deletion is run, so none outlives the test; the hooks and
        // flags are reset after.
        frmSplash::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::SetMainWindowAccess({});
        gPlanner.reset();
        gStartupComplete = false;
        gDatabasePath.clear();
    }
    test_support::PlanDbFixture plan;
    rt::ui::RecordingMessageBoxService boxes;
    int mainShown = 0;
};

TEST_F(Splash, LoadsFittedToItsPictureWithTheTimerRunning) {
    frmSplash& splash = frmSplash::Load();
    EXPECT_EQ(splash.objectName(), QStringLiteral("frmSplash"));
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    ASSERT_FALSE(splash.Picture1->pixmap().isNull()) << "the splash picture is built in";
    // The window takes exactly the picture's size.
    EXPECT_EQ(splash.size(), splash.Picture1->pixmap().size());
    EXPECT_EQ(splash.Timer1->interval(), 8000);
    EXPECT_TRUE(splash.Timer1->isActive());
    EXPECT_FALSE(gPlanner) << "the plan object waits for the first activation";
    EXPECT_EQ(&frmSplash::Load(), &splash) << "one instance";
}

// The first activation makes the plan object; later ones (after a box over the splash) keep it.
TEST_F(Splash, ThePlanObjectIsMadeOnceAtTheFirstActivation) {
    // Zeroed so the counter's value after the first activation can be checked exactly.
    gNextPlanWindowNumber = 0;
    frmSplash& splash = frmSplash::Load();
    splash.ShowSplash();
    ASSERT_TRUE(gPlanner);
    EXPECT_EQ(gNextPlanWindowNumber, 2);
    const clsTVN* first = gPlanner.get();
    // A second activation, sent both as a Qt event and as a direct call of the handler, must
    // neither replace the plan object nor raise a box.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&splash, &activate);
    splash.Form_Activate();
    EXPECT_EQ(gPlanner.get(), first);
    EXPECT_TRUE(boxes.Calls.empty());
    test_support::Screenshot(splash, QStringLiteral("frmSplash"));
}

TEST_F(Splash, TimerOpensTheMainWindowOnlyOnceStartupIsComplete) {
    frmSplash& splash = frmSplash::Load();
    splash.ShowSplash();
    // Before startup is complete a tick does nothing; after gStartupComplete is set the next tick
    // opens the main window once.
    splash.Timer1_Timer();
    EXPECT_EQ(mainShown, 0);
    EXPECT_TRUE(frmSplash::Loaded()) << "waits for the next tick";
    gStartupComplete = true;
    splash.Timer1_Timer();
    EXPECT_EQ(mainShown, 1);
    EXPECT_FALSE(frmSplash::Loaded()) << "the main window's showing unloaded it";
}

TEST_F(Splash, ClickOnThePictureOpensTheMainWindowAtOnce) {
    frmSplash& splash = frmSplash::Load();
    splash.ShowSplash();
    ASSERT_FALSE(gStartupComplete);
    QTest::mouseClick(splash.Picture1, Qt::RightButton);
    EXPECT_EQ(mainShown, 0) << "only the left button clicks";
    QTest::mouseClick(splash.Picture1, Qt::LeftButton);
    EXPECT_EQ(mainShown, 1);
    EXPECT_FALSE(frmSplash::Loaded());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // released after its own click
}

TEST(StartHelper, StartShowsTheMainWindow) {
    int shown = 0;
    ui::SetMainWindowAccess({[&] { ++shown; }, {}});
    // Start runs the installed show callback.
    clsMain().Start();
    EXPECT_EQ(shown, 1);
    ui::SetMainWindowAccess({});
    // An access built from nothing holds no callbacks.
    clsMain().Start(); // nothing installed: nothing happens
    EXPECT_EQ(shown, 1);
}

} // namespace

/*
 * Tests the quick start window over a fresh plan database: the tick box mirrors whether the plan
 * object's firm contact name is exactly "NoTip", each click writes "NoTip" or "ShowTip" to both
 * the plan object and the firm row, the scroll bar moves the guide sheet in fixed steps, and a
 * tick with no plan object ends in one error box. The fixture points the program at the test's
 * database before each test. After each test it closes any loaded window, runs pending deletions
 * and drops the plan object, so every test starts with no window and no planner. MakePlan has to
 * run before Load whenever a test needs a plan object.
 */
#include "core/Globals.h"
#include "model/clsFirm.h"
#include "model/clsTVN.h"
#include "runtime/db/Database.h"
#include "runtime/ui/MessageBox.h"
#include "tests/support/PlanDbFixture.h"
#include "tests/ui/Screenshot.h"
#include "ui/main/frmQuickStart.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A plan object over a fresh database whose firm row holds `stored`; the object's firm says `inMemory`.
class QuickStart : public ::testing::Test {
protected:
    // Set before any plan object or window is made, so both work on this test's database.
    void SetUp() override { gDatabasePath = plan.Path(); }
    void TearDown() override {
        // A test may end with the window still loaded; it is closed, and the deferred deletion is
        // run at once so the next test finds no window.
        if (frmQuickStart* w = frmQuickStart::Loaded())
            w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        gPlanner.reset();
        gDatabasePath.clear();
    }
    // The row is written first, then a new plan object's firm is given a contact in memory only,
    // so the two can differ and the test can see what Load writes back.
    void MakePlan(const QString& stored, const QString& inMemory) {
        plan.Open()->Execute(QStringLiteral("UPDATE tblFirm SET fmContactName = ? WHERE fmID = 1"), {stored});
        gPlanner = std::make_unique<clsTVN>();
        gPlanner->Firm().setContactName(inMemory);
    }
    // Reads straight from the database rather than through the plan object, to see what was really
    // stored.
    QString StoredContact() const {
        auto rs =
            plan.Open()->OpenRecordset(QStringLiteral("SELECT fmContactName FROM tblFirm WHERE fmID = 1"));
        return rs->Fields(QStringLiteral("fmContactName")).Value().toString();
    }
    test_support::PlanDbFixture plan;
    rt::ui::RecordingMessageBoxService boxes;
};

// The tick shows the firm's switch; a "NoTip" read at load counts as a tick and is stored again.
TEST_F(QuickStart, TickReadAtLoad) {
    // storedAfter "-" means the row still holds the "-" that MakePlan wrote, so loading stored
    // nothing.
    struct Row {
        const char* contact;
        bool ticked;
        const char* storedAfter;
    };
    const Row rows[] = {
        {"NoTip", true, "NoTip"},
        {"ShowTip", false, "-"},
        {"", false, "-"},
        {"notip", false, "-"}, // compared exactly
    };
    // Only the exact "NoTip" ticks the box and is written over the stored "-"; any other contact,
    // the empty one included, leaves the row alone.
    for (const Row& r : rows) {
        MakePlan(QStringLiteral("-"), QString::fromLatin1(r.contact));
        frmQuickStart& window = frmQuickStart::Load();
        EXPECT_EQ(window.chkShow->isChecked(), r.ticked) << r.contact;
        EXPECT_EQ(StoredContact(), QString::fromLatin1(r.storedAfter)) << r.contact;
        window.close();
        // Each pass ends with the window gone so the next Load builds a new one from the next plan
        // object.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(frmQuickStart::Loaded()) << "closing unloads it";
        gPlanner.reset();
    }
    EXPECT_TRUE(boxes.Calls.empty());
}

TEST_F(QuickStart, TickingAndUntickingStoreTheSwitch) {
    // Starting from an empty contact, the first click ticks and writes "NoTip" and the second
    // writes "ShowTip".
    MakePlan(QStringLiteral(""), QStringLiteral(""));
    frmQuickStart& window = frmQuickStart::Load();
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quick Start Info"));
    EXPECT_EQ(window.chkShow->text(), QStringLiteral("Don't show this window on start up"));
    EXPECT_EQ(window.cmdClose->text(), QStringLiteral("Close Window"));
    test_support::Screenshot(window, QStringLiteral("frmQuickStart"));

    QTest::mouseClick(window.chkShow, Qt::LeftButton);
    EXPECT_EQ(gPlanner->Firm().ContactName(), QStringLiteral("NoTip"));
    EXPECT_EQ(StoredContact(), QStringLiteral("NoTip"));
    QTest::mouseClick(window.chkShow, Qt::LeftButton);
    EXPECT_EQ(StoredContact(), QStringLiteral("ShowTip")) << "unticked is ShowTip, not empty";

    QTest::mouseClick(window.cmdClose, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frmQuickStart::Loaded());
}

// Each step of the scroll bar moves the guide up by 2000 twips (133 pixels) and gives the focus to the
// close button.
TEST_F(QuickStart, ScrollingMovesTheGuideInSteps) {
    MakePlan(QStringLiteral(""), QStringLiteral(""));
    frmQuickStart& window = frmQuickStart::Load();
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(window.VScroll1->minimum(), 0);
    EXPECT_EQ(window.VScroll1->maximum(), 3);
    // At 15 twips a pixel each step is 2000/15 = 133.3 pixels, rounded: step 2 gives -266.7, so
    // -267. The values are visited out of order so each position is checked as absolute, and focus
    // is moved away first so each step's move of focus is seen.
    const int tops[] = {0, -133, -267, -400};
    for (int value : {3, 1, 2, 0}) {
        window.chkShow->setFocus();
        window.VScroll1->setValue(value);
        EXPECT_EQ(window.sheet->y(), tops[value]) << value;
        EXPECT_TRUE(window.cmdClose->hasFocus()) << value;
    }
    // From step 0 one Page Down lands on step 1, so the page step is one and the keyboard path
    // reaches the same handler.
    QTest::keyClick(window.VScroll1, Qt::Key_PageDown);
    EXPECT_EQ(window.sheet->y(), -133) << "as the user scrolls";
    window.VScroll1->setValue(3);
    test_support::Screenshot(window, QStringLiteral("frmQuickStart_end"));
}

TEST_F(QuickStart, TickWithoutAPlanObjectIsReported) {
    // No MakePlan here, so there is no plan object: the box loads unticked and the click gives a
    // single box with code 91 in its title.
    frmQuickStart& window = frmQuickStart::Load();
    EXPECT_FALSE(window.chkShow->isChecked());
    QTest::mouseClick(window.chkShow, Qt::LeftButton);
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].title, QStringLiteral("Error- 91"));
}

} // namespace

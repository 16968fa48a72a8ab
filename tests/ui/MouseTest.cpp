#include "runtime/error/RuntimeError.h"
#include "tests/support/RaisedError.h"
#include "ui/main/MainWindowAccess.h"
#include "ui/main/clsMouse.h"

#include <QApplication>
#include <QCursor>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Centres of rectangles: halves go to the even number; an edge beyond 32 bits overflows.
TEST(Mouse, ClipToRectangleMovesTheCursorToTheCentre) {
    struct Row {
        int32_t left, top, width, height;
        QPoint centre;
    };
    const Row rows[] = {
        {10, 20, 101, 50, {60, 45}}, // 60.5 rounds to 60
        {10, 20, 103, 50, {62, 45}}, // 61.5 rounds to 62
        {0, 0, 1, 3, {0, 2}},        // 0.5 to 0, 1.5 to 2
        {100, 200, 0, 0, {100, 200}},
    };
    clsMouse mouse;
    for (const Row& r : rows) {
        mouse.ClipToRectangle(r.left, r.top, r.width, r.height);
        EXPECT_EQ(QCursor::pos(), r.centre) << r.left << "," << r.top << " " << r.width << "x" << r.height;
    }
    const int32_t big = std::numeric_limits<int32_t>::max();
    EXPECT_EQ(test_support::RaisedError([&] { mouse.ClipToRectangle(big, 0, 1, 0); }), rt::errOverflow);
    EXPECT_EQ(test_support::RaisedError([&] { mouse.ClipToRectangle(0, big, 0, 1); }), rt::errOverflow);
}

TEST(Mouse, ClipToControlCentresOnTheControlAndIgnoresNoControl) {
    QWidget window;
    window.setGeometry(100, 100, 300, 200);
    QWidget control(&window);
    control.setGeometry(10, 20, 41, 30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    clsMouse mouse;
    mouse.Move(5, 5);
    mouse.ClipToControl(nullptr);
    EXPECT_EQ(QCursor::pos(), QPoint(5, 5));
    mouse.ClipToControl(&control);
    const QPoint origin = control.mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(QCursor::pos(), origin + QPoint(20, 15)); // 20.5 rounds to 20
}

// The let works in screen coordinates, the get in the main window's client coordinates.
TEST(Mouse, CurrentXReadsBackInTheMainWindowsCoordinates) {
    clsMouse mouse;
    ui::SetMainWindowAccess({});
    EXPECT_EQ(test_support::RaisedError([&] { (void)mouse.CurrentX(); }), rt::errObjectNotSet);

    QWidget main;
    main.setGeometry(150, 120, 400, 300);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    ui::SetMainWindowAccess({{}, [&] { return &main; }});
    mouse.Move(10, 333);
    mouse.setCurrentX(400);
    EXPECT_EQ(QCursor::pos(), QPoint(400, 333)) << "y kept";
    EXPECT_EQ(mouse.CurrentX(), 400 - main.mapToGlobal(QPoint(0, 0)).x());
    mouse.setCurrentY(250);
    EXPECT_EQ(QCursor::pos(), QPoint(400, 250)) << "x kept";
    ui::SetMainWindowAccess({});
}

TEST(Mouse, VisibleFollowsTheDisplayCount) {
    clsMouse mouse;
    EXPECT_TRUE(mouse.Visible());
    mouse.setVisible(false);
    EXPECT_FALSE(mouse.Visible());
    ASSERT_TRUE(QGuiApplication::overrideCursor());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::BlankCursor);
    mouse.Reset(); // the pointer's shape goes back, the cursor stays hidden
    EXPECT_FALSE(mouse.Visible());
    mouse.setVisible(true);
    EXPECT_TRUE(mouse.Visible());
    EXPECT_FALSE(QGuiApplication::overrideCursor());
    mouse.setVisible(true); // raises the count again; still shown
    EXPECT_TRUE(mouse.Visible());
    mouse.setVisible(false);
    mouse.setVisible(true);
    EXPECT_TRUE(mouse.Visible());
}

TEST(Mouse, ButtonStateAndTheDesktopsFixedAnswers) {
    QWidget window;
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    clsMouse mouse;
    EXPECT_FALSE(mouse.ButtonDownLeft());
    QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(mouse.ButtonDownLeft());
    EXPECT_FALSE(mouse.ButtonDownRight());
    EXPECT_FALSE(mouse.ButtonDownMiddle());
    QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_FALSE(mouse.ButtonDownLeft());

    mouse.ButtonsSwap();
    EXPECT_FALSE(mouse.ButtonsSwapped());
    mouse.ButtonsUnswap();
    EXPECT_TRUE(mouse.IsPresent());
    EXPECT_EQ(mouse.ButtonCount(), 3);
}

} // namespace

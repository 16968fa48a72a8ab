// The report run's progress window: the bar climbs a step at a time, letting the window paint between steps.

#include "runtime/ui/EventPump.h"
#include "tests/ui/Screenshot.h"
#include "ui/main/frmProgressbar.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>

namespace {

TEST(ProgressWindow, LooksAsDesigned) {
    ProgressWindowService port;
    port.Show();
    frmProgressbar& w = *port.Window();
    EXPECT_EQ(w.windowTitle(), QStringLiteral(" Torvane"));
    EXPECT_EQ(w.Label1->text(), QStringLiteral("Creating report . . ."));
    EXPECT_EQ(w.size(), QSize(162, 84));
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::Tool));
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(w.ProgressBar1->minimum(), 0);
    EXPECT_EQ(w.ProgressBar1->maximum(), 100);
    EXPECT_TRUE(w.isVisible());
    port.ShowProgress(60);
    test_support::Screenshot(w, QStringLiteral("frmProgressbar"));
}

TEST(ProgressWindow, TheBarClimbsOneStepAtATime) {
    ProgressWindowService port;
    port.Show();
    frmProgressbar& w = *port.Window();
    struct {
        int16_t value;
        int steps;
        int bar;
    } cases[] = {{20, 20, 20}, {60, 40, 60}, {60, 0, 60}, {30, 0, 60}, {100, 40, 100}};
    for (const auto& c : cases) {
        rt::ui::CountingEventPump pump;
        port.ShowProgress(c.value);
        EXPECT_EQ(pump.Count(), c.steps) << c.value;
        EXPECT_EQ(w.ProgressBar1->value(), c.bar) << c.value;
    }
    EXPECT_TRUE(w.isVisible()); // a full bar leaves the window to the caller

    // Each run loads a fresh window.
    port.Unload();
    EXPECT_EQ(port.Window(), nullptr);
    port.Show();
    EXPECT_EQ(port.Window()->ProgressBar1->value(), 0);
}

} // namespace

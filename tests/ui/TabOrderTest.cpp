// The Tab key on each tab of the plan entry window moves through the controls as they are laid out. The
// tabs hold their frames in columns: Tab goes down the columns, left to right, a frame at a time, and ends
// on the tab's own buttons below the frames; within a frame it goes row by row, each row left to right.
// The order expected is worked out from where the controls are on screen.

#include "tests/ui/PlanTabFixture.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

QRect OnPage(QWidget* control, QWidget* page) {
    return QRect(control->mapTo(page, QPoint(0, 0)), control->size());
}

// Sorts controls into bands, then each band along itself. Rows, by their tops: a control whose middle lies
// within the height of a row's first is in that row (a pixel between the tops of a box and the button beside
// it makes no new row); each row left to right. Columns, by their left edges: a frame starting left of the
// right edge of a column's first is in that column; each column top to bottom.
enum class Bands { Rows, Columns };
void InBands(std::vector<QWidget*>& controls, QWidget* page, Bands bands) {
    const bool rows = bands == Bands::Rows;
    const auto rect = [page](QWidget* w) { return OnPage(w, page); };
    const auto across = [&](QWidget* w) { return rows ? rect(w).top() : rect(w).left(); };
    const auto along = [&](QWidget* w) { return rows ? rect(w).left() : rect(w).top(); };
    const auto joins = [&](QWidget* first, QWidget* w) {
        return rows ? rect(w).center().y() <= rect(first).bottom() : rect(w).left() < rect(first).right();
    };
    std::stable_sort(controls.begin(), controls.end(),
                     [&](QWidget* a, QWidget* b) { return across(a) < across(b); });
    std::vector<QWidget*> sorted;
    for (size_t first = 0; first < controls.size();) {
        size_t end = first + 1;
        while (end < controls.size() && joins(controls[first], controls[end]))
            ++end;
        std::vector<QWidget*> band(controls.begin() + static_cast<std::ptrdiff_t>(first),
                                   controls.begin() + static_cast<std::ptrdiff_t>(end));
        std::stable_sort(band.begin(), band.end(),
                         [&](QWidget* a, QWidget* b) { return along(a) < along(b); });
        sorted.insert(sorted.end(), band.begin(), band.end());
        first = end;
    }
    controls = sorted;
}

// Whether Tab can stop at the control: shown, enabled, taking the focus by Tab, and not a part of another
// control (the line edit in a date picker or a list box).
bool TabStop(QWidget* control, QWidget* page) {
    if (!control->isVisible() || !control->isEnabled() || !(control->focusPolicy() & Qt::TabFocus) ||
        control->focusProxy())
        return false;
    for (QWidget* up = control->parentWidget(); up && up != page; up = up->parentWidget())
        if (qobject_cast<QAbstractSpinBox*>(up) || qobject_cast<QComboBox*>(up))
            return false;
    return true;
}

// The tab stops of the page in the order they are laid out. A set of options is one stop, its first.
std::vector<QWidget*> LaidOut(QWidget* page) {
    std::map<QWidget*, std::vector<QWidget*>> byFrame; // the page for its own controls
    for (QWidget* control : page->findChildren<QWidget*>()) {
        if (!TabStop(control, page))
            continue;
        QWidget* frame = page;
        for (QWidget* up = control->parentWidget(); up != page; up = up->parentWidget())
            if (qobject_cast<QGroupBox*>(up)) {
                frame = up;
                break;
            }
        byFrame[frame].push_back(control);
    }
    std::vector<QWidget*> frames;
    for (auto& [frame, controls] : byFrame) {
        InBands(controls, page, Bands::Rows);
        if (frame != page)
            frames.push_back(frame);
    }
    InBands(frames, page, Bands::Columns);
    frames.push_back(page);
    std::vector<QWidget*> order;
    std::vector<QWidget*> optionSets; // the parents of the exclusive options met
    for (QWidget* frame : frames)
        for (QWidget* control : byFrame[frame]) {
            auto* option = qobject_cast<QRadioButton*>(control);
            if (option && option->autoExclusive()) {
                if (std::count(optionSets.begin(), optionSets.end(), option->parentWidget()))
                    continue;
                optionSets.push_back(option->parentWidget());
            }
            order.push_back(control);
        }
    return order;
}

QStringList Names(const std::vector<QWidget*>& controls) {
    QStringList names;
    for (QWidget* control : controls)
        names << (control ? control->objectName() : QStringLiteral("(none)"));
    return names;
}

// Presses Tab from the first control of the page on, as a user does, and gives the controls reached.
std::vector<QWidget*> Tabbed(QWidget* first, size_t count) {
    first->setFocus(Qt::TabFocusReason);
    std::vector<QWidget*> reached{QApplication::focusWidget()};
    while (reached.size() < count) {
        // Tab moves through a date's day, month and year before it leaves the picker.
        for (int part = 0; part < 3 && QApplication::focusWidget() == reached.back(); ++part)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        reached.push_back(QApplication::focusWidget());
    }
    return reached;
}

class TabOrderTest : public plantest::PlanTabFixture {
protected:
    void ExpectLaidOut(int tab) {
        w->SSTab1->setCurrentIndex(tab);
        QWidget* page = w->SSTab1->currentWidget();
        QCoreApplication::processEvents();
        const std::vector<QWidget*> expected = LaidOut(page);
        ASSERT_GE(expected.size(), 4u);
        EXPECT_EQ(Names(Tabbed(expected.front(), expected.size())).join(u' ').toStdString(),
                  Names(expected).join(u' ').toStdString());
    }
};

TEST_F(TabOrderTest, TabFollowsTheLayoutOnEveryTab) {
    for (const int tab : {pwtUser, pwtEmployer, pwtMain, pwtContributions, pwtFinance}) {
        SCOPED_TRACE(w->SSTab1->tabText(tab).toStdString());
        ExpectLaidOut(tab);
    }
    // With the boxes that only some choices enable.
    w->SSTab1->setCurrentIndex(pwtFinance);
    Click(w->optCHSelected[1]);
    Click(w->optPCPSelected[1]);
    ASSERT_TRUE(w->txtCHExcessSecondPence->isEnabled() && w->txtPCPExcessSecondPence->isEnabled());
    ExpectLaidOut(pwtFinance);
    w->SSTab1->setCurrentIndex(pwtContributions);
    Click(w->chkStatutoryRateApplied);
    ExpectLaidOut(pwtContributions);
    w->SSTab1->setCurrentIndex(pwtMain);
    Click(w->optResidual[1]);
    ASSERT_TRUE(w->txtDepreciatedValue->isEnabled());
    ExpectLaidOut(pwtMain);
}

} // namespace

// The program's date boxes typed as a user types, here the plan window's registration date: Tab and
// Shift+Tab leave the box, the arrow keys and "/" move between its parts, Ctrl+A then typing replaces the
// whole date, and a date that cannot be is refused with a box, never turned into another in silence.

#include "tests/ui/PlanTabFixture.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QSignalBlocker>

#include <gtest/gtest.h>

namespace {

using plantest::TakeBoxes;

const QDate kShown(2001, 4, 5);

class DateBoxTest : public plantest::PlanTabFixture {
protected:
    void SetUp() override {
        PlanTabFixture::SetUp();
        w->SSTab1->setCurrentIndex(pwtMain);
        picker = w->dtpRegDate;
        picker->setDate(kShown); // as the plan's registration date
        boxes.Calls.clear();
        Enter();
    }
    void TearDown() override {
        boxes.Calls.clear();
        PlanTabFixture::TearDown();
    }
    // The focus comes into the box with Tab, which selects its day.
    void Enter() {
        w->txtVehicleListPrice->setFocus(Qt::TabFocusReason);
        picker->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(picker->hasFocus());
    }
    QString Selected() const { return picker->findChild<QLineEdit*>()->selectedText(); }

    QDateEdit* picker = nullptr;
};

// Tab and Shift+Tab leave the box from any part, as from any other box; what is typed next goes where the
// focus went, never into the date.
TEST_F(DateBoxTest, TabAndShiftTabLeaveTheBoxFromAnyPart) {
    for (const Qt::Key part : {Qt::Key_Home, Qt::Key_Right}) {
        for (const bool back : {false, true}) {
            SCOPED_TRACE(back ? "Shift+Tab" : "Tab");
            Enter();
            QTest::keyClick(picker, part);
            QTest::keyClick(picker, back ? Qt::Key_Backtab : Qt::Key_Tab,
                            back ? Qt::ShiftModifier : Qt::NoModifier);
            EXPECT_FALSE(picker->hasFocus());
            QWidget* now = QApplication::focusWidget();
            ASSERT_NE(now, nullptr);
            QTest::keyClicks(now, QStringLiteral("22"));
            EXPECT_EQ(picker->date(), kShown);
            EXPECT_EQ(picker->text(), QStringLiteral("05/04/2001"));
        }
    }
    // A date typed and left with Tab is finished and stored.
    Enter();
    QTest::keyClicks(picker, QStringLiteral("06042015"));
    QTest::keyClick(picker, Qt::Key_Tab);
    EXPECT_FALSE(picker->hasFocus());
    EXPECT_EQ(picker->date(), QDate(2015, 4, 6));
    EXPECT_EQ(Car().RegDate(), QDate(2015, 4, 6));
}

// Left and Right, Home and End, and "/" move between the parts, each selected so digits replace it.
TEST_F(DateBoxTest, ArrowKeysAndSlashMoveBetweenTheParts) {
    EXPECT_EQ(Selected(), QStringLiteral("05"));
    QTest::keyClick(picker, Qt::Key_Right);
    EXPECT_EQ(Selected(), QStringLiteral("04"));
    QTest::keyClick(picker, Qt::Key_Right);
    EXPECT_EQ(Selected(), QStringLiteral("2001"));
    QTest::keyClick(picker, Qt::Key_Right);
    EXPECT_EQ(Selected(), QStringLiteral("2001")) << "the year is the last part";
    QTest::keyClick(picker, Qt::Key_Left);
    QTest::keyClicks(picker, QStringLiteral("11"));
    EXPECT_EQ(picker->text(), QStringLiteral("05/11/2001"));
    QTest::keyClick(picker, Qt::Key_Home);
    QTest::keyClicks(picker, QStringLiteral("2/"));
    EXPECT_EQ(picker->text(), QStringLiteral("02/11/2001"));
    EXPECT_EQ(Selected(), QStringLiteral("11"));
    QTest::keyClick(picker, Qt::Key_Slash);
    QTest::keyClicks(picker, QStringLiteral("1999"));
    QTest::keyClick(picker, Qt::Key_Return);
    EXPECT_EQ(picker->date(), QDate(1999, 11, 2));
    EXPECT_EQ(Car().RegDate(), QDate(1999, 11, 2));
    EXPECT_TRUE(boxes.Calls.empty()) << boxes.Calls.front().prompt.toStdString();
}

// Ctrl+A selects the whole date, and what is typed then replaces all of it, the day included, however
// the parts are typed.
TEST_F(DateBoxTest, CtrlAThenTypingReplacesTheWholeDate) {
    const struct {
        const char* typed;
        QDate date;
    } rows[] = {
        {"06/04/2017", QDate(2017, 4, 6)},  {"06042017", QDate(2017, 4, 6)}, {"6/4/2017", QDate(2017, 4, 6)},
        {"1/1/17", QDate(2017, 1, 1)}, // a two-digit year 00-29 is this century's
        {"29/02/2016", QDate(2016, 2, 29)},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.typed);
        {
            const QSignalBlocker quiet(picker);
            picker->setDate(kShown);
        }
        // A click on the month, then Ctrl+A.
        auto* text = picker->findChild<QLineEdit*>();
        const int x = 2 + text->fontMetrics().horizontalAdvance(QStringLiteral("05/0"));
        QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(x, text->height() / 2));
        QCoreApplication::processEvents();
        QTest::keyClick(picker, Qt::Key_A, Qt::ControlModifier);
        EXPECT_EQ(Selected(), QStringLiteral("05/04/2001"));
        QTest::keyClicks(picker, QString::fromLatin1(r.typed));
        QTest::keyClick(picker, Qt::Key_Return);
        EXPECT_EQ(picker->date(), r.date);
        EXPECT_EQ(Car().RegDate(), r.date);
        EXPECT_TRUE(boxes.Calls.empty()) << boxes.Calls.front().prompt.toStdString();
    }
}

// A date that cannot be is refused with a box naming it, whether finished with Enter or Tab: the box keeps
// the date it had and the focus, and the plan keeps its date. Nothing is turned into a nearby date.
TEST_F(DateBoxTest, ADateThatCannotBeIsRefusedWithABox) {
    const struct {
        const char* typed;
        const char* shownInTheBox;
    } rows[] = {
        {"31042017", "31/04/2017"}, // April has 30 days
        {"29022017", "29/02/2017"}, // 2017 is no leap year
        {"15132017", "15/13/2017"}, {"00/04/2017", "00/04/2017"}, {"15/00/2017", "15/00/2017"},
    };
    for (const Qt::Key finish : {Qt::Key_Return, Qt::Key_Tab}) {
        for (const auto& r : rows) {
            SCOPED_TRACE(std::string(r.typed) + (finish == Qt::Key_Tab ? " Tab" : " Enter"));
            Enter();
            QTest::keyClicks(picker, QString::fromLatin1(r.typed));
            EXPECT_EQ(picker->text(), QString::fromLatin1(r.shownInTheBox)) << "shown as typed";
            EXPECT_EQ(picker->date(), kShown) << "nothing counts before it is finished";
            QTest::keyClick(picker, finish);
            EXPECT_EQ(TakeBoxes(boxes),
                      QStringList{QString::fromLatin1(r.shownInTheBox) +
                                  QStringLiteral(" is not a date. The box keeps 05/04/2001. | Date")});
            EXPECT_EQ(picker->date(), kShown);
            EXPECT_EQ(picker->text(), QStringLiteral("05/04/2001"));
            EXPECT_EQ(Car().RegDate(), kShown);
            EXPECT_TRUE(picker->hasFocus());
        }
    }
    // Left by a click elsewhere, the refusal comes as the focus goes.
    Enter();
    QTest::keyClicks(picker, QStringLiteral("31/06/2010"));
    w->txtVehicleListPrice->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(TakeBoxes(boxes),
              QStringList{QStringLiteral("31/06/2010 is not a date. The box keeps 05/04/2001. | Date")});
    EXPECT_EQ(Car().RegDate(), kShown);
}

// A date outside the box's range is refused in the same way, naming the range.
TEST_F(DateBoxTest, ADateOutsideTheBoxsRangeIsRefusedNamingIt) {
    picker->setMaximumDate(QDate(2022, 4, 5));
    QTest::keyClicks(picker, QStringLiteral("01052030"));
    QTest::keyClick(picker, Qt::Key_Return);
    EXPECT_EQ(TakeBoxes(boxes),
              QStringList{QStringLiteral("01/05/2030 is outside the dates this box takes, "
                                         "01/01/1900 to 05/04/2022. The box keeps 05/04/2001. | Date")});
    EXPECT_EQ(picker->date(), kShown);
}

// Escape drops what was being typed; Backspace takes back the last digit.
TEST_F(DateBoxTest, EscapeDropsTheTypingAndBackspaceTakesBackADigit) {
    QTest::keyClicks(picker, QStringLiteral("3104"));
    QTest::keyClick(picker, Qt::Key_Escape);
    EXPECT_EQ(picker->text(), QStringLiteral("05/04/2001"));
    QTest::keyClick(picker, Qt::Key_Return);
    EXPECT_EQ(picker->date(), kShown);

    Enter();
    QTest::keyClicks(picker, QStringLiteral("1505201"));
    QTest::keyClick(picker, Qt::Key_Backspace);
    QTest::keyClicks(picker, QStringLiteral("99"));
    EXPECT_EQ(picker->text(), QStringLiteral("15/05/2099"));
    QTest::keyClick(picker, Qt::Key_Backspace);
    QTest::keyClick(picker, Qt::Key_Backspace);
    QTest::keyClicks(picker, QStringLiteral("13"));
    QTest::keyClick(picker, Qt::Key_Return);
    EXPECT_EQ(picker->date(), QDate(2013, 5, 15));
    EXPECT_TRUE(boxes.Calls.empty()) << boxes.Calls.front().prompt.toStdString();
}

} // namespace

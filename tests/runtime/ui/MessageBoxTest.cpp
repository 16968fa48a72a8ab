#include "runtime/ui/MessageBox.h"
#include "runtime/ui/EventPump.h"
#include "runtime/ui/QtMessageBoxService.h"
#include "runtime/ui/TitleWidth.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using namespace rt::ui;

TEST(MessageBox, DefaultButtonGivesTheAnswerOfThatButton) {
    struct Row {
        Buttons buttons;
        int defaultButton;
        Answer expected;
    };
    const Row rows[] = {
        {Buttons::OKOnly, 1, Answer::OK},
        {Buttons::AbortRetryIgnore, 1, Answer::Abort},
        {Buttons::AbortRetryIgnore, 3, Answer::Ignore},
        {Buttons::YesNoCancel, 2, Answer::No},
        {Buttons::YesNo, 3, Answer::Yes},
        {Buttons::RetryCancel, 2, Answer::Cancel},
        {Buttons::OKCancel, 0, Answer::OK},
    };
    for (const Row& r : rows) {
        MessageBoxRequest request;
        request.buttons = r.buttons;
        request.defaultButton = r.defaultButton;
        EXPECT_EQ(DefaultAnswer(request), r.expected)
            << "buttons " << static_cast<int>(r.buttons) << ", default " << r.defaultButton;
    }
}

// With no window system nobody can answer: whatever the default button, a box takes the choice that
// commits to nothing, so a "try again?" cannot loop and a "go ahead?" does not go ahead.
TEST(MessageBox, WithoutAServiceABoxTakesThePassiveChoice) {
    SetMessageBoxService(nullptr);
    struct Row {
        Buttons buttons;
        Answer expected;
    };
    const Row rows[] = {
        {Buttons::OKOnly, Answer::OK},          {Buttons::OKCancel, Answer::Cancel},
        {Buttons::YesNo, Answer::No},           {Buttons::YesNoCancel, Answer::Cancel},
        {Buttons::RetryCancel, Answer::Cancel}, {Buttons::AbortRetryIgnore, Answer::Ignore},
    };
    for (const Row& r : rows)
        for (int defaultButton = 1; defaultButton <= 3; ++defaultButton)
            EXPECT_EQ(MsgBox(QStringLiteral("Go on?"), r.buttons, Icon::Question, QString(), defaultButton),
                      r.expected)
                << "buttons " << static_cast<int>(r.buttons) << ", default " << defaultButton;
}

TEST(MessageBox, RecordingFakeRecordsAndAnswersFromItsScript) {
    RecordingMessageBoxService boxes;
    boxes.Script(Answer::No);
    EXPECT_EQ(
        MsgBox(QStringLiteral("Save Changes?"), Buttons::YesNoCancel, Icon::Question, QStringLiteral("Save")),
        Answer::No);
    EXPECT_EQ(MsgBox(QStringLiteral("Again?"), Buttons::YesNoCancel, Icon::Question, QString(), 3),
              Answer::Cancel);
    boxes.DefaultReply = Answer::Retry;
    EXPECT_EQ(MsgBox(QStringLiteral("Failed")), Answer::Retry);
    Beep();
    ASSERT_EQ(boxes.Calls.size(), 3u);
    EXPECT_EQ(boxes.Calls[0].prompt, QStringLiteral("Save Changes?"));
    EXPECT_EQ(boxes.Calls[0].buttons, Buttons::YesNoCancel);
    EXPECT_EQ(boxes.Calls[0].icon, Icon::Question);
    EXPECT_EQ(boxes.Calls[0].title, QStringLiteral("Save"));
    EXPECT_EQ(boxes.Calls[1].title, QStringLiteral("Torvane")); // no title: the product name
    EXPECT_EQ(boxes.BeepCount, 1);
}

TEST(MessageBox, FakesNestAndRestoreTheServiceBefore) {
    RecordingMessageBoxService outer;
    {
        RecordingMessageBoxService inner;
        MsgBox(QStringLiteral("inner"));
        EXPECT_EQ(inner.Calls.size(), 1u);
    }
    MsgBox(QStringLiteral("outer"));
    ASSERT_EQ(outer.Calls.size(), 1u);
    EXPECT_EQ(outer.Calls[0].prompt, QStringLiteral("outer"));
}

TEST(MessageBox, QtServiceShowsTheBoxAndReturnsTheClickedButton) {
    QtMessageBoxService service;
    SetMessageBoxService(&service);
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QAbstractButton* defaultButton = nullptr;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        defaultButton = box->defaultButton();
        ASSERT_EQ(box->buttons().size(), 3);
        EXPECT_EQ(defaultButton, box->button(QMessageBox::Abort));
        box->button(QMessageBox::Retry)->click();
    });
    const Answer answer = MsgBox(QStringLiteral("Something failed"), Buttons::AbortRetryIgnore,
                                 Icon::Critical, QStringLiteral("Torvane - error "));
    SetMessageBoxService(nullptr);
    EXPECT_EQ(answer, Answer::Retry);
    EXPECT_EQ(title, QStringLiteral("Torvane - error "));
    EXPECT_EQ(text, QStringLiteral("Something failed"));
    EXPECT_EQ(icon, QMessageBox::Critical);
}

// Escape and the close box answer what commits to nothing: Ignore on Abort, Retry and Ignore (Escape
// there ended the program), No on Yes and No, Cancel where there is one.
TEST(MessageBox, QtServiceEscapeAndCloseBoxCommitToNothing) {
    QtMessageBoxService service;
    MessageBoxService* const before = SetMessageBoxService(&service);
    struct Row {
        Buttons buttons;
        Answer expected;
    };
    const Row rows[] = {
        {Buttons::AbortRetryIgnore, Answer::Ignore}, {Buttons::YesNo, Answer::No},
        {Buttons::YesNoCancel, Answer::Cancel},      {Buttons::OKCancel, Answer::Cancel},
        {Buttons::RetryCancel, Answer::Cancel},      {Buttons::OKOnly, Answer::OK},
    };
    for (const Row& r : rows) {
        for (const bool escape : {true, false}) {
            QTimer::singleShot(0, [escape] {
                QWidget* box = QApplication::activeModalWidget();
                ASSERT_NE(box, nullptr);
                if (escape)
                    QTest::keyClick(box, Qt::Key_Escape);
                else
                    box->close();
            });
            const Answer answer = MsgBox(QStringLiteral("Something failed"), r.buttons, Icon::Critical);
            EXPECT_EQ(answer, r.expected)
                << "buttons " << static_cast<int>(r.buttons) << (escape ? " Escape" : " close box");
        }
    }
    SetMessageBoxService(before);
}

// A short prompt under a long title: the box is still wide enough for the whole title.
TEST(MessageBox, QtServiceBoxIsAsWideAsItsTitle) {
    QtMessageBoxService service;
    MessageBoxService* const before = SetMessageBoxService(&service);
    int width = 0;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        width = box->width();
        box->button(QMessageBox::Ok)->click();
    });
    const QString title = QStringLiteral("Error- 13 in a rather longer title");
    MsgBox(QStringLiteral("x"), Buttons::OKOnly, Icon::None, title);
    SetMessageBoxService(before);
    EXPECT_GE(width, TitleWidth(title));
    // The measure allows more than the program's own font for the title bar's face and buttons.
    EXPECT_GT(TitleWidth(title), QFontMetrics(QApplication::font()).horizontalAdvance(title) + 100);
}

TEST(EventPump, RunsPendingTimersAndCanBeCounted) {
    bool fired = false;
    QTimer::singleShot(0, [&] { fired = true; });
    DoEvents();
    EXPECT_TRUE(fired);
    {
        CountingEventPump pump;
        DoEvents();
        DoEvents();
        EXPECT_EQ(pump.Count(), 2);
    }
    bool firedAfter = false;
    QTimer::singleShot(0, [&] { firedAfter = true; });
    DoEvents();
    EXPECT_TRUE(firedAfter); // the real pump is back
}

} // namespace

#include "FakeTextBox.h"
#include "core/ErrorLocation.h"
#include "core/modMain.h"
#include "runtime/app/AppInfo.h"
#include "runtime/app/Clock.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/ui/MessageBox.h"
#include "tests/support/Files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using rt::ui::Answer;

// A folder of its own for the user's files, a fixed clock, scripted boxes, and Abort's steps recorded in
// order.
class ErrorReporter : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        rt::SetUserDataPathForTests(folder.path());
        rt::SetClockForTests(QDateTime(QDate(2012, 4, 5), QTime(9, 8, 7)));
        modMain::SetDiscardPlanAction([this] { steps.push_back("discard plan"); });
        modMain::SetCloseMainWindowAction([this] {
            steps.push_back("close main window");
            return windowCloses;
        });
        endBefore = rt::SetEndProgramAction([this] { steps.push_back("end"); });
    }
    void TearDown() override {
        modMain::SetDiscardPlanAction({});
        modMain::SetCloseMainWindowAction({});
        rt::SetEndProgramAction(std::move(endBefore));
        rt::SetClockForTests(std::nullopt);
        rt::SetUserDataPathForTests(QString());
    }
    QString LogPath() const { return folder.path() + QStringLiteral("/Error log.txt"); }
    QByteArray Log() const {
        QFile f(LogPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir folder;
    rt::ui::RecordingMessageBoxService boxes;
    std::vector<std::string> steps;
    bool windowCloses = true; // false: Cancel at one of the closing's questions
    std::function<void()> endBefore;
};

TEST_F(ErrorReporter, FirstErrorStartsTheLogAndTheSecondAddsTheVersionLine) {
    boxes.DefaultReply = Answer::Ignore;
    modMain::ReportError(-2147217865, QStringLiteral("Item not found in this collection."),
                         ErrorLocation::CheckDatabase(QStringLiteral("Line6")));
    const QByteArray first =
        "Log start date -05/04/2012\r\n"
        "05/04/2012 09:08:07 The following error has occurred in procedure/module (3 CheckDatabase Line6)"
        "--2147217865 Item not found in this collection.\r\n";
    EXPECT_EQ(Log(), first);

    rt::SetClockForTests(QDateTime(QDate(2012, 4, 6), QTime(17, 0, 1)));
    modMain::ReportError(3265, QStringLiteral("Item not found in this collection."),
                         QStringLiteral("27 Line3"));
    EXPECT_EQ(Log(), first +
                         "06/04/2012 17:00:01 The following error has occurred in procedure/module (27 "
                         "LoadCustomer Line3)-3265 "
                         "Item not found in this collection.\r\nApp ver. " +
                         rt::AppVersionText().toUtf8() + "\r\n");
}

TEST_F(ErrorReporter, ShowsTheMessageWithAbortRetryIgnore) {
    boxes.DefaultReply = Answer::Retry;
    modMain::ReportError(3265, QStringLiteral("Item not found in this collection."),
                         ErrorLocation::CheckDatabase(QStringLiteral("Line6")));
    ASSERT_EQ(boxes.Calls.size(), 1u);
    const rt::ui::MessageBoxRequest& box = boxes.Calls[0];
    EXPECT_EQ(
        box.prompt,
        QStringLiteral(
            "The following error has occurred in procedure/module (3 CheckDatabase Line6)-3265 Item not "
            "found in this collection."));
    EXPECT_EQ(box.title, QStringLiteral("Torvane - error "));
    EXPECT_EQ(box.buttons, rt::ui::Buttons::AbortRetryIgnore);
    EXPECT_EQ(box.icon, rt::ui::Icon::Critical);
    // Enter takes Ignore, never Abort.
    EXPECT_EQ(rt::ui::DefaultAnswer(box), Answer::Ignore);
}

TEST_F(ErrorReporter, NumberFormsInTheMessage) {
    struct Row {
        QVariant number;
        const char* expected;
    };
    const Row rows[] = {
        {QVariant(13), "(12 DataValidations)-13 text"},
        {QVariant(-5), "(12 DataValidations)--5 text"},
        {QVariant(), "(12 DataValidations)- text"},
        {QVariant(QStringLiteral("")), "(12 DataValidations)- text"},
        {QVariant(7.0), "(12 DataValidations)-7 text"},
    };
    for (const Row& r : rows) {
        boxes.Calls.clear();
        boxes.DefaultReply = Answer::Ignore;
        modMain::ReportError(r.number, QStringLiteral("text"), ErrorLocation::DataValidations);
        ASSERT_EQ(boxes.Calls.size(), 1u);
        EXPECT_TRUE(boxes.Calls[0].prompt.endsWith(QString::fromLatin1(r.expected)))
            << r.number.toString().toStdString() << " gave " << boxes.Calls[0].prompt.toStdString();
    }
}

// A failure reached as an exception is told by its kind; memory running out gives a box as any other
// failure does, in Basic's words.
TEST_F(ErrorReporter, EveryKindOfFailureGivesItsBox) {
    const struct {
        std::exception_ptr failure;
        const char* expected;
    } rows[] = {
        {std::make_exception_ptr(rt::RuntimeError(rt::errPathFileAccess, QStringLiteral("refused"))),
         "(12 DataValidations)-75 refused"},
        {std::make_exception_ptr(std::bad_alloc()), "(12 DataValidations)-7 Out of memory"},
        {std::make_exception_ptr(std::runtime_error("failed")), "(12 DataValidations)- failed"},
    };
    for (const auto& r : rows) {
        boxes.Calls.clear();
        boxes.DefaultReply = Answer::Ignore;
        modMain::ReportError(r.failure, ErrorLocation::DataValidations);
        ASSERT_EQ(boxes.Calls.size(), 1u) << r.expected;
        EXPECT_TRUE(boxes.Calls[0].prompt.endsWith(QString::fromLatin1(r.expected)))
            << boxes.Calls[0].prompt.toStdString();
    }
}

// Only Abort ends, and through the main window's closing first: the plan goes only once the window has
// closed (its save question answered); a window kept open by a Cancel keeps the program and the plan.
TEST_F(ErrorReporter, OnlyAbortEndsAndOnlyOnceTheMainWindowHasClosed) {
    struct Row {
        Answer answer;
        bool windowCloses;
        std::vector<std::string> expected;
    };
    const Row rows[] = {
        {Answer::Abort, true, {"close main window", "discard plan", "end"}},
        {Answer::Abort, false, {"close main window"}},
        {Answer::Retry, true, {}},
        {Answer::Ignore, true, {}},
    };
    for (const Row& r : rows) {
        steps.clear();
        windowCloses = r.windowCloses;
        boxes.Script(r.answer);
        modMain::ReportError(rt::RuntimeError(rt::errDivisionByZero), ErrorLocation::CalculateNI);
        EXPECT_EQ(steps, r.expected) << "answer " << static_cast<int>(r.answer) << ", window closes "
                                     << r.windowCloses;
    }
}

TEST_F(ErrorReporter, AbortBeforeTheMainWindowExistsEndsAtOnce) {
    modMain::SetCloseMainWindowAction({});
    boxes.Script(Answer::Abort);
    modMain::ReportError(5, QStringLiteral("Invalid procedure call or argument"), ErrorLocation::Main);
    EXPECT_EQ(steps, (std::vector<std::string>{"discard plan", "end"}));
}

TEST_F(ErrorReporter, AnUnwritableLogAddsOneBoxAndLeavesNoFile) {
    struct Row {
        const char* why;
        std::function<void(const QString& folder)> prepare;
    };
    const Row rows[] = {
        {"the user's folder cannot be made",
         [](const QString& f) {
             QFile(f + QStringLiteral("/file")).open(QIODevice::WriteOnly);
             rt::SetUserDataPathForTests(f + QStringLiteral("/file/gone"));
         }},
        {"log name taken by a folder",
         [](const QString& f) { QDir(f).mkdir(QStringLiteral("Error log.txt")); }},
    };
    for (const Row& r : rows) {
        boxes.Calls.clear();
        boxes.DefaultReply = Answer::Ignore;
        rt::SetUserDataPathForTests(folder.path());
        r.prepare(folder.path());
        modMain::ReportError(3265, QStringLiteral("Item not found in this collection."),
                             ErrorLocation::LoadAccData);
        ASSERT_EQ(boxes.Calls.size(), 2u) << r.why;
        EXPECT_TRUE(boxes.Calls[0].prompt.startsWith(
            QStringLiteral("The following error has occurred in procedure/module (28 WriteErrorLog)-")))
            << r.why << ": " << boxes.Calls[0].prompt.toStdString();
        EXPECT_TRUE(boxes.Calls[1].prompt.endsWith(
            QStringLiteral("(18 LoadAccData)-3265 Item not found in this collection.")))
            << r.why;
        EXPECT_TRUE(Log().isEmpty()) << r.why;
        EXPECT_TRUE(steps.empty()) << r.why;
    }
}

// Each user's log is the user's own: nothing is written in the program folder, which several users may
// share, and a link at the log's name is never followed (the file it leads to is left as it was).
TEST_F(ErrorReporter, TheLogIsTheUsersOwnAndNeverWrittenThroughALink) {
    boxes.DefaultReply = Answer::Ignore;
    QTemporaryDir program;
    rt::SetAppPathForTests(program.path());
    modMain::ReportError(3265, QStringLiteral("Item not found in this collection."),
                         ErrorLocation::LoadAccData);
    rt::SetAppPathForTests(QString());
    EXPECT_TRUE(Log().startsWith("Log start date -05/04/2012\r\n"));
    EXPECT_TRUE(QDir(program.path()).isEmpty());
    EXPECT_EQ(test_support::LinkStat(LogPath()).st_mode & 07777, 0600u) << "no other user's to read or write";

    ASSERT_TRUE(QFile::remove(LogPath()));
    const QString mine = folder.path() + QStringLiteral("/private.txt");
    test_support::Write(mine, "mine\n");
    ASSERT_TRUE(QFile::link(mine, LogPath()));
    boxes.Calls.clear();
    modMain::ReportError(3265, QStringLiteral("Item not found in this collection."),
                         ErrorLocation::LoadAccData);
    EXPECT_EQ(test_support::Bytes(mine), "mine\n");
    ASSERT_EQ(boxes.Calls.size(), 2u);
    EXPECT_TRUE(boxes.Calls[0].prompt.endsWith(LogPath() + QStringLiteral(" is a link")))
        << boxes.Calls[0].prompt.toStdString();
}

// The reporter's own failures end it quietly.
TEST_F(ErrorReporter, AFailingBoxEndsTheReporterQuietly) {
    struct ThrowingBoxes : rt::ui::MessageBoxService {
        rt::ui::Answer Show(const rt::ui::MessageBoxRequest&) override {
            throw rt::RuntimeError(rt::errObjectNotSet);
        }
        void Beep() override {}
    } throwing;
    rt::ui::SetMessageBoxService(&throwing);
    EXPECT_NO_THROW(modMain::ReportError(6, QStringLiteral("Overflow"), ErrorLocation::SaveEntirePlan));
    rt::ui::SetMessageBoxService(&boxes);
    EXPECT_TRUE(steps.empty());
    EXPECT_FALSE(Log().isEmpty()); // logged before the box failed
}

TEST_F(ErrorReporter, InputErrorBoxes) {
    struct Row {
        QVariant number;
        const char* description;
        const char* prompt;
        const char* title;
        const char* boxAfter;
    };
    const Row rows[] = {
        {QVariant(13), "Type mismatch", "Invalid entry", "Error- 13", "0"},
        {QVariant(6), "Overflow", "Error: Overflow", "Error- 6", "12a"},
        {QVariant(), "Odd", "Error: Odd", "Error- ", "12a"},
    };
    for (const Row& r : rows) {
        boxes.Calls.clear();
        FakeTextBox box(QStringLiteral("12a"));
        modMain::ShowInputError(r.number, QString::fromLatin1(r.description), box);
        ASSERT_EQ(boxes.Calls.size(), 1u) << r.description;
        EXPECT_EQ(boxes.Calls[0].prompt, QString::fromLatin1(r.prompt)) << r.description;
        EXPECT_EQ(boxes.Calls[0].title, QString::fromLatin1(r.title)) << r.description;
        EXPECT_EQ(boxes.Calls[0].icon, rt::ui::Icon::Critical) << r.description;
        EXPECT_EQ(box.text, QString::fromLatin1(r.boxAfter)) << r.description;
    }
    EXPECT_TRUE(Log().isEmpty()); // input errors are not logged
}

} // namespace

// The program's last resort: an exception other than the program's own error that a window's handler lets
// out is reported as every other error is, and the program goes on with the plan in its window.

#include "app/ProgramApplication.h"
#include "core/modMain.h"
#include "runtime/app/AppInfo.h"
#include "tests/ui/PlanTabFixture.h"
#include "ui/plan/PlanMainWindowPort.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFile>
#include <QMainWindow>
#include <QMdiArea>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTabWidget>

#include <stdexcept>

namespace plantest {
namespace {

class ProgramApplicationTest : public PlanTabFixture {
protected:
    static QString LogText() {
        QFile log(modMain::ErrorLogPath());
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }
    // A click on the button delivered as the program's application delivers it.
    static bool ClickAsTheProgram(QPushButton& button) {
        const QPointF at(button.width() / 2.0, button.height() / 2.0);
        bool handled = true;
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, at, button.mapToGlobal(at), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            handled = app::DeliverReportingFailures(
                          &button, [&] { return QApplication::instance()->notify(&button, &event); }) &&
                      handled;
        }
        return handled;
    }
};

// A handler of the plan window throws a standard exception: the error box and the error log say so, naming
// the window, as for any other error (Ignore answered); the window stays up on the same plan, its entries
// kept, and the next click is handled as usual.
TEST_F(ProgramApplicationTest, AnExceptionFromAWindowsHandlerIsReportedAndThePlanStays) {
    clsTVN* const plan = gPlanner.get();
    Terms().setBusinessMiles(12345);
    const QString before = LogText();
    int clicks = 0;
    QPushButton button(QStringLiteral("Fails"), w);
    button.show();
    QObject::connect(&button, &QPushButton::clicked, [&clicks] {
        if (++clicks == 1)
            throw std::runtime_error("the handler failed");
    });

    EXPECT_FALSE(ClickAsTheProgram(button));

    const QString message = QStringLiteral(
        "The following error has occurred in procedure/module (frmVehicle)- the handler failed");
    ASSERT_EQ(ErrorReports(), QStringList{message});
    EXPECT_EQ(boxes.Calls.front().title, QStringLiteral("Torvane - error "));
    const QString log = LogText();
    EXPECT_TRUE(log.startsWith(before));
    EXPECT_TRUE(log.mid(before.size()).contains(message)) << log.toStdString();
    EXPECT_EQ(frmVehicle::Existing(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(gPlanner.get(), plan);
    EXPECT_EQ(Terms().BusinessMiles(), 12345);

    boxes.Calls.clear();
    EXPECT_TRUE(ClickAsTheProgram(button));
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(boxes.Calls.empty());
}

// The plan window as the program shows it: in a frame of the main window's area.
class InTheMainWindowTest : public ProgramApplicationTest {
protected:
    struct MainWindow : ui::PlanMainWindowPort {
        QMainWindow window;
        QMdiArea* area = new QMdiArea;
        MainWindow() {
            window.setObjectName(QStringLiteral("frmMain"));
            window.setCentralWidget(area);
            window.show();
        }
        void SetSaveReplicateEnabled(bool) override {}
        void SetDeleteEnabled(bool) override {}
        void SetCloseEnabled(bool) override {}
        QMdiArea* PlanArea() override { return area; }
    };
    void SetUp() override {
        ui::SetPlanMainWindowPort(&main);
        ProgramApplicationTest::SetUp();
    }
    void TearDown() override {
        ProgramApplicationTest::TearDown();
        ui::SetPlanMainWindowPort(nullptr);
    }
    MainWindow main;
};

// A failure in a handler of the plan window, or of anything it owns (a button on one of its tabs, an
// action, a list's drop-down), is named for the plan window, not for the main window it sits in; one in the
// main window's own handlers for the main window.
TEST_F(InTheMainWindowTest, TheErrorBoxNamesTheWindowTheFailureCameFrom) {
    ASSERT_EQ(w->window(), &main.window) << "the plan window sits in the main window";
    QPushButton onATab(QStringLiteral("Fails"), w->findChild<QTabWidget*>()->currentWidget());
    QPushButton onTheMainWindow(QStringLiteral("Fails"), main.window.statusBar());
    QAction action(w);
    const struct {
        const char* what;
        QObject* receiver;
        QString window;
    } rows[] = {
        {"a button on a tab", &onATab, QStringLiteral("frmVehicle")},
        {"the plan window's own action", &action, QStringLiteral("frmVehicle")},
        {"the frame around the plan window", w->parentWidget(), QStringLiteral("frmVehicle")},
        {"a list's drop-down", w->findChild<QComboBox*>()->view(), QStringLiteral("frmVehicle")},
        {"a button of the main window", &onTheMainWindow, QStringLiteral("frmMain")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        boxes.Calls.clear();
        const QString before = LogText();
        EXPECT_FALSE(app::DeliverReportingFailures(
            row.receiver, []() -> bool { throw std::runtime_error("the handler failed"); }));
        const QString message =
            QStringLiteral("The following error has occurred in procedure/module (%1)- the handler failed")
                .arg(row.window);
        EXPECT_EQ(ErrorReports(), QStringList{message});
        EXPECT_TRUE(LogText().mid(before.size()).contains(message)) << LogText().toStdString();
    }
    boxes.Calls.clear();
}

} // namespace
} // namespace plantest

// The program's last resort: an exception other than the program's own error that a window's handler lets
// out is reported as every other error is, and the program goes on with the plan in its window.

#include "app/ProgramApplication.h"
#include "core/modMain.h"
#include "runtime/app/AppInfo.h"
#include "tests/ui/PlanTabFixture.h"

#include <QFile>
#include <QMouseEvent>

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

} // namespace
} // namespace plantest

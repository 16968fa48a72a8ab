#include "ui/common/HelpWindow.h"
#include "runtime/app/AppInfo.h"
#include "ui/common/FormHelpers.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMainWindow>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

namespace {

// The help window opens the staged page of the topic asked for, and says so when there is none.
TEST(HelpWindow, ShowsThePageOfTheTopic) {
    QTemporaryDir program;
    ASSERT_TRUE(QDir(program.path()).mkpath("Help"));
    QFile page(program.filePath("Help/101.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body><h2>The main window</h2></body></html>");
    page.close();
    rt::SetAppPathForTests(program.path());
    ui::SetHelpViewer({});

    QWidget owner;
    StandardFunctions::ShowHelpTopic(101, owner);
    ui::HelpWindow& help = ui::HelpWindow::Instance();
    EXPECT_TRUE(help.isVisible());
    EXPECT_EQ(help.Topic(), 101);
    EXPECT_TRUE(help.Browser().toPlainText().contains("The main window"));

    StandardFunctions::ShowHelpTopic(7, owner);
    EXPECT_EQ(help.Browser().toPlainText(), "There is no help page for topic 7.");
    help.close();
    rt::SetAppPathForTests(QString());
}

// The help window opens clear of the program's menu bar at the top-left corner, and Escape closes it.
TEST(HelpWindow, OpensClearOfTheMenuBarAndEscapeClosesIt) {
    ui::SetHelpViewer({});
    QMainWindow program;
    program.menuBar()->addMenu(QStringLiteral("&File"));
    program.move(0, 0);
    program.resize(640, 480);
    program.show();
    QApplication::setActiveWindow(&program);
    StandardFunctions::ShowHelpTopic(101, program);
    ui::HelpWindow& help = ui::HelpWindow::Instance();
    ASSERT_TRUE(help.isVisible());
    const QRect bar(program.menuBar()->mapToGlobal(QPoint(0, 0)), program.menuBar()->size());
    EXPECT_FALSE(help.frameGeometry().intersects(bar));
    QTest::keyClick(&help.Browser(), Qt::Key_Escape);
    EXPECT_FALSE(help.isVisible());
}

// A dialog's Help button opens the page while the dialog stays up modally: the help window is not
// blocked by it (a user's key reaches it), and goes back to being a window of its own afterwards.
TEST(HelpWindow, IsUsableBesideTheModalDialogItWasOpenedFrom) {
    ui::SetHelpViewer({});
    QDialog dialog;
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    StandardFunctions::ShowHelpTopic(610, dialog);
    ui::HelpWindow& help = ui::HelpWindow::Instance();
    ASSERT_TRUE(help.isVisible());
    ASSERT_TRUE(help.windowHandle());
    QTest::keyClick(help.windowHandle(), Qt::Key_Escape); // through the window system, as a user types
    EXPECT_FALSE(help.isVisible()) << "the dialog blocks the help window";
    EXPECT_TRUE(dialog.isVisible());
    dialog.close();

    StandardFunctions::ShowHelpTopic(101, dialog);
    ui::HelpWindow& again = ui::HelpWindow::Instance();
    EXPECT_TRUE(again.isWindow());
    EXPECT_EQ(again.parentWidget(), nullptr) << "no dialog is up";
    again.close();
}

// Every topic the program opens has a page of its own among the pages that are staged.
TEST(HelpWindow, EveryTopicTheProgramUsesHasAPage) {
    const QDir pages(QStringLiteral(TORVANE_SCHEMA_SQL).section('/', 0, -2) + "/help");
    for (int topic : {101, 610, 620}) {
        QFile page(pages.filePath(QString::number(topic) + ".html"));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << topic;
        EXPECT_TRUE(page.readAll().contains("<h2>")) << topic;
    }
}

} // namespace

#include "ui/common/HelpWindow.h"
#include "runtime/app/AppInfo.h"
#include "ui/common/FormHelpers.h"

#include <QApplication>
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

// Every topic the program opens has a page of its own among the pages that are staged.
TEST(HelpWindow, EveryTopicTheProgramUsesHasAPage) {
    const QDir pages(QStringLiteral(TORVANE_SCHEMA_SQL).section('/', 0, -2) + "/help");
    for (int topic : {101, 610}) {
        QFile page(pages.filePath(QString::number(topic) + ".html"));
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << topic;
        EXPECT_TRUE(page.readAll().contains("<h2>")) << topic;
    }
}

} // namespace

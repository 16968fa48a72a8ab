#include "runtime/app/AppInfo.h"
#include "ui/common/FormHelpers.h"
#include "ui/common/HelpWindow.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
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

// The test kit puts back after every test what the test changed; here it is made to do so within one.
#include "tests/support/KeptState.h"
#include "runtime/settings/Settings.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

TEST(KeptState, SettingsFilesWindowsFontAndInputComeBackAsTheyWere) {
    using rt::settings::GetSetting;
    using rt::settings::SaveSetting;
    ASSERT_TRUE(SaveSetting(QStringLiteral("Orv"), QStringLiteral("Company Car"), QStringLiteral("Kept"),
                            QStringLiteral("before")));
    const QFont font = QApplication::font();
    test_support::SaveKeptState();

    SaveSetting(QStringLiteral("Orv"), QStringLiteral("Company Car"), QStringLiteral("Kept"),
                QStringLiteral("after"));
    SaveSetting(QStringLiteral("Orv"), QStringLiteral("Company Car"), QStringLiteral("Vista Test"),
                QStringLiteral("on"));
    SaveSetting(QStringLiteral("Elsewhere"), QStringLiteral("Section"), QStringLiteral("Key"),
                QStringLiteral("1"));
    const QString logoFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                               QStringLiteral("/Orv Software/Torvane");
    ASSERT_TRUE(QDir().mkpath(logoFolder));
    QFile logo(logoFolder + QStringLiteral("/TempPic.bmp"));
    ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
    logo.write("BM");
    logo.close();
    QPointer<QWidget> left = new QWidget; // a single-instance window as the program keeps one
    left->setGeometry(100, 100, 200, 100);
    left->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(left));
    QTest::mousePress(left, Qt::LeftButton, Qt::ShiftModifier, QPoint(20, 20));
    ASSERT_EQ(QGuiApplication::mouseButtons(), Qt::LeftButton);
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::setFont(QFont(QStringLiteral("DejaVu Serif"), 14));

    test_support::RestoreKeptState();

    EXPECT_EQ(GetSetting(QStringLiteral("Orv"), QStringLiteral("Company Car"), QStringLiteral("Kept")),
              QStringLiteral("before"));
    EXPECT_EQ(GetSetting(QStringLiteral("Orv"), QStringLiteral("Company Car"), QStringLiteral("Vista Test")),
              QString());
    EXPECT_EQ(GetSetting(QStringLiteral("Elsewhere"), QStringLiteral("Section"), QStringLiteral("Key")),
              QString());
    EXPECT_FALSE(QFile::exists(logo.fileName()));
    EXPECT_TRUE(left.isNull()) << "a window the test left open";
    EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
    EXPECT_EQ(QGuiApplication::keyboardModifiers(), Qt::NoModifier);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::font(), font);

    // Back to the state this test started from, which the kit restores when it ends.
    rt::settings::DeleteSetting(QStringLiteral("Orv"), QStringLiteral("Company Car"), QStringLiteral("Kept"));
    test_support::SaveKeptState();
}

} // namespace

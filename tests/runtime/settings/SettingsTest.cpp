#include "runtime/settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using rt::settings::Hive;

TEST(Settings, LiveUnderTheTestsOwnConfigFolder) {
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    ASSERT_FALSE(config.isEmpty());
    EXPECT_EQ(rt::settings::StoreFolder(), config + QStringLiteral("/Orv Software"));
    ASSERT_TRUE(rt::settings::WriteValue(Hive::CurrentUser, QStringLiteral("Software\\Orv\\Where"),
                                         QStringLiteral("x"), 1));
    EXPECT_TRUE(QFileInfo::exists(config + QStringLiteral("/Orv Software/HKEY_CURRENT_USER.ini")));
}

TEST(Settings, ValuesReadBackAsWritten) {
    const QString key = QStringLiteral("Software\\Orv\\RoundTrip");
    const QVariant values[] = {
        QStringLiteral("C:\\Program Files\\Orv\\Databases\\tvn.mdb"),
        QStringLiteral("a, b; c = \"d\""),
        QStringLiteral("  padded  "),
        QStringLiteral("£5 / 10%"),
        QStringLiteral("dword:00000005"),
        QStringLiteral("sz:x"),
        QStringLiteral("12"),
        QString(),
        QVariant(0),
        QVariant(-1),
        QVariant(2147483647),
    };
    int i = 0;
    for (const QVariant& v : values) {
        const QString name = QStringLiteral("v%1").arg(i++);
        ASSERT_TRUE(rt::settings::WriteValue(Hive::LocalMachine, key, name, v));
        const QVariant got = rt::settings::ReadValue(Hive::LocalMachine, key, name);
        EXPECT_EQ(got.typeId(), v.typeId() == QMetaType::Int ? QMetaType::Int : QMetaType::QString)
            << name.toStdString();
        EXPECT_EQ(got, v.typeId() == QMetaType::Int ? v : QVariant(v.toString()))
            << "wrote " << v.toString().toStdString() << ", read " << got.toString().toStdString();
    }
    EXPECT_FALSE(rt::settings::ReadValue(Hive::LocalMachine, key, QStringLiteral("missing")).isValid());
    // Hives are separate stores.
    EXPECT_FALSE(rt::settings::ReadValue(Hive::CurrentUser, key, QStringLiteral("v0")).isValid());
}

TEST(Settings, KeysExistOnceCreatedEvenWithoutValues) {
    const QString key = QStringLiteral("Software\\Orv\\Empty\\Deeper");
    EXPECT_FALSE(rt::settings::KeyExists(Hive::CurrentUser, key));
    ASSERT_TRUE(rt::settings::CreateKey(Hive::CurrentUser, key));
    EXPECT_TRUE(rt::settings::KeyExists(Hive::CurrentUser, key));
    EXPECT_TRUE(rt::settings::KeyExists(Hive::CurrentUser, QStringLiteral("Software/Orv/Empty")));
    EXPECT_FALSE(rt::settings::KeyExists(Hive::LocalMachine, key));
}

// The settings file holding the plan database's key is the user's alone: made readable and writable by the
// user only, whichever write makes it, and one left readable by others by an earlier release is shut to them
// at the next write.
TEST(Settings, FilesAreTheUsersAlone) {
    const QByteArray kept = qgetenv("XDG_CONFIG_HOME");
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const auto mode = [](const QString& file) {
        struct stat st {};
        return ::stat(QFile::encodeName(rt::settings::StoreFolder() + QLatin1Char('/') + file).constData(),
                      &st) == 0
                   ? st.st_mode & 07777
                   : 0u;
    };
    EXPECT_TRUE(rt::settings::SaveSetting(QStringLiteral("Torvane"), QStringLiteral("Database"),
                                          QStringLiteral("Password"), QStringLiteral("otter")));
    EXPECT_EQ(mode(QStringLiteral("Torvane.ini")), 0600u);
    EXPECT_TRUE(
        rt::settings::WriteValue(Hive::CurrentUser, QStringLiteral("Software\\Orv"), QStringLiteral("x"), 1));
    EXPECT_EQ(mode(QStringLiteral("HKEY_CURRENT_USER.ini")), 0600u);
    EXPECT_TRUE(rt::settings::CreateKey(Hive::LocalMachine, QStringLiteral("Software\\Orv")));
    EXPECT_EQ(mode(QStringLiteral("HKEY_LOCAL_MACHINE.ini")), 0600u);

    ASSERT_EQ(
        ::chmod(QFile::encodeName(rt::settings::StoreFolder() + QStringLiteral("/Torvane.ini")).constData(),
                0644),
        0);
    EXPECT_TRUE(rt::settings::SaveSetting(QStringLiteral("Torvane"), QStringLiteral("Database"),
                                          QStringLiteral("Password"), QStringLiteral("badger")));
    EXPECT_EQ(mode(QStringLiteral("Torvane.ini")), 0600u);
    EXPECT_EQ(rt::settings::GetSetting(QStringLiteral("Torvane"), QStringLiteral("Database"),
                                       QStringLiteral("Password")),
              QStringLiteral("badger"));

    // A file made by hand, as the README's key setting is, is shut to others at its first read.
    ASSERT_EQ(
        ::chmod(QFile::encodeName(rt::settings::StoreFolder() + QStringLiteral("/Torvane.ini")).constData(),
                0644),
        0);
    EXPECT_EQ(rt::settings::GetSetting(QStringLiteral("Torvane"), QStringLiteral("Database"),
                                       QStringLiteral("Password")),
              QStringLiteral("badger"));
    EXPECT_EQ(mode(QStringLiteral("Torvane.ini")), 0600u);
    // A read makes no file.
    EXPECT_EQ(rt::settings::GetSetting(QStringLiteral("Unmade"), QStringLiteral("S"), QStringLiteral("K")),
              QString());
    EXPECT_EQ(mode(QStringLiteral("Unmade.ini")), 0u);
    qputenv("XDG_CONFIG_HOME", kept);
}

TEST(Settings, PerUserApplicationSettings) {
    const QString app = QStringLiteral("Orv"), section = QStringLiteral("Diagnostics");
    EXPECT_EQ(rt::settings::GetSetting(app, section, QStringLiteral("Trace"), QStringLiteral("Off")),
              QStringLiteral("Off"));
    ASSERT_TRUE(
        rt::settings::SaveSetting(app, section, QStringLiteral("Trace"), QStringLiteral("On, verbose")));
    ASSERT_TRUE(rt::settings::SaveSetting(app, section, QStringLiteral("Level"), QStringLiteral("2")));
    EXPECT_EQ(rt::settings::GetSetting(app, section, QStringLiteral("Trace")), QStringLiteral("On, verbose"));
    ASSERT_TRUE(rt::settings::DeleteSetting(app, section, QStringLiteral("Trace")));
    EXPECT_EQ(rt::settings::GetSetting(app, section, QStringLiteral("Trace"), QStringLiteral("gone")),
              QStringLiteral("gone"));
    EXPECT_EQ(rt::settings::GetSetting(app, section, QStringLiteral("Level")), QStringLiteral("2"));
    ASSERT_TRUE(rt::settings::DeleteSetting(app, section));
    EXPECT_EQ(rt::settings::GetSetting(app, section, QStringLiteral("Level")), QString());
}

} // namespace

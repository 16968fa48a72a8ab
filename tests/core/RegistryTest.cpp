#include "core/mdlRegistry.h"

#include <gtest/gtest.h>

namespace {

using namespace mdlRegistry;

TEST(Registry, ValuesWrittenThroughTheWrappersReadBackIdentical) {
    const QString key = QStringLiteral("Software\\Orv Software\\TVN\\RoundTrip");
    CreateRegistryKey(HKEY_CURRENT_USER, key);
    struct Row {
        const char* name;
        QVariant value;
        int type;
    };
    const Row rows[] = {
        {"DBPath", QStringLiteral("/srv/shared/Databases/tvn.mdb"), REG_SZ},
        {"Single", QStringLiteral("x"), REG_SZ},
        {"Empty", QString(), REG_SZ},
        {"Revision", QVariant(123), REG_DWORD},
        {"Negative", QVariant(-1), REG_DWORD},
    };
    for (const Row& r : rows) {
        const QString name = QString::fromLatin1(r.name);
        SaveRegistryValue(HKEY_CURRENT_USER, key, name, r.value, r.type);
        const QVariant got = ReadRegistryValue(HKEY_CURRENT_USER, key, name);
        EXPECT_EQ(got, r.type == REG_SZ ? QVariant(r.value.toString()) : r.value)
            << r.name << ": read " << got.toString().toStdString();
        EXPECT_EQ(got.typeId(), r.type == REG_SZ ? QMetaType::QString : QMetaType::Int) << r.name;
    }
}

TEST(Registry, MissingKeysAndValuesReadEmptyAndSavesNeedTheKey) {
    const QString key = QStringLiteral("Software\\Orv Software\\TVN\\NotCreated");
    SaveRegistryValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("Revision"), 5, REG_DWORD);
    EXPECT_FALSE(ReadRegistryValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("Revision")).isValid());
    CreateRegistryKey(HKEY_LOCAL_MACHINE, key);
    EXPECT_FALSE(ReadRegistryValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("Revision")).isValid());
    SaveRegistryValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("Revision"), 5, REG_DWORD);
    EXPECT_EQ(ReadRegistryValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("Revision")), QVariant(5));
    CreateRegistryKey(HKEY_LOCAL_MACHINE, key); // an existing key keeps its values
    EXPECT_EQ(ReadRegistryValue(HKEY_LOCAL_MACHINE, key, QStringLiteral("Revision")), QVariant(5));
}

TEST(Registry, KeyLevelStatusCodes) {
    const RegistryKey key{HKEY_CURRENT_USER, QStringLiteral("Software\\Orv Software\\TVN\\Status")};
    CreateRegistryKey(key.hive, key.path);
    QVariant value = QStringLiteral("untouched");
    EXPECT_EQ(ReadValueFromKey(key, QStringLiteral("missing"), value), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(value, QVariant(QStringLiteral("untouched")));
    EXPECT_EQ(WriteValueToKey(key, QStringLiteral("Binary"), 3, QByteArray("\x01\x02")), ERROR_SUCCESS);
    EXPECT_FALSE(
        ReadRegistryValue(key.hive, key.path, QStringLiteral("Binary")).isValid()); // nothing written
    EXPECT_EQ(WriteValueToKey(key, QStringLiteral("Text"), REG_SZ, QStringLiteral("abc")), ERROR_SUCCESS);
    EXPECT_EQ(ReadValueFromKey(key, QStringLiteral("Text"), value), ERROR_SUCCESS);
    EXPECT_EQ(value, QVariant(QStringLiteral("abc")));
}

} // namespace

#pragma once

#include "runtime/settings/Settings.h"

#include <QString>
#include <QVariant>

#include <cstdint>

// Registry wrappers over the program's settings store. Text values come back exactly as written, without
// a trailing NUL, so callers use them as they are.
namespace mdlRegistry {

using Hive = rt::settings::Hive;
inline constexpr Hive HKEY_CURRENT_USER = Hive::CurrentUser;
inline constexpr Hive HKEY_LOCAL_MACHINE = Hive::LocalMachine;

inline constexpr int REG_SZ = 1;
inline constexpr int REG_DWORD = 4;

// Status codes of the key and value operations.
inline constexpr int32_t ERROR_SUCCESS = 0;
inline constexpr int32_t ERROR_FILE_NOT_FOUND = 2;
inline constexpr int32_t ERROR_ACCESS_DENIED = 5;
inline constexpr int32_t ERROR_UNSUPPORTED_TYPE = -1;

// An open key.
struct RegistryKey {
    Hive hive = Hive::CurrentUser;
    QString path;
};

// Empty (invalid QVariant) when the key or value is missing; otherwise text (QString) or a 32-bit int.
QVariant ReadRegistryValue(Hive hive, const QString& keyPath, const QString& valueName);
// Writes into an existing key; a key that does not exist leaves the value unwritten. False when the value
// was not saved, with why (when given) a sentence naming the settings file, why, and what to do.
bool SaveRegistryValue(Hive hive, const QString& keyPath, const QString& valueName, const QVariant& value,
                       int valueType, QString* why = nullptr);
// Creates the key, or leaves it as it is when it exists; false, with why, when it could not be saved.
bool CreateRegistryKey(Hive hive, const QString& keyPath, QString* why = nullptr);

// Fills value with text or a 32-bit integer; leaves it as it was when the value is missing.
int32_t ReadValueFromKey(const RegistryKey& key, const QString& valueName, QVariant& value);
// Writes text (REG_SZ) or a 32-bit integer (REG_DWORD); any other type writes nothing and gives 0. A value
// the settings could not save gives ERROR_ACCESS_DENIED, with why as SaveRegistryValue gives it.
int32_t WriteValueToKey(const RegistryKey& key, const QString& valueName, int valueType,
                        const QVariant& value, QString* why = nullptr);

} // namespace mdlRegistry

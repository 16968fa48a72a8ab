#include "core/mdlRegistry.h"

#include "runtime/num/NumberTypes.h"

namespace mdlRegistry {

QVariant ReadRegistryValue(Hive hive, const QString& keyPath, const QString& valueName) {
    QVariant value;
    if (!rt::settings::KeyExists(hive, keyPath))
        return value;
    ReadValueFromKey(RegistryKey{hive, keyPath}, valueName, value);
    return value;
}

bool SaveRegistryValue(Hive hive, const QString& keyPath, const QString& valueName, const QVariant& value,
                       int valueType, QString* why) {
    if (!rt::settings::KeyExists(hive, keyPath)) {
        if (why)
            *why = QStringLiteral("The settings key %1 in %2/%3 does not exist, so %4 was not saved.")
                       .arg(keyPath, rt::settings::StoreFolder(), rt::settings::HiveFile(hive), valueName);
        return false;
    }
    return WriteValueToKey(RegistryKey{hive, keyPath}, valueName, valueType, value, why) !=
           ERROR_ACCESS_DENIED;
}

bool CreateRegistryKey(Hive hive, const QString& keyPath, QString* why) {
    return rt::settings::CreateKey(hive, keyPath, why);
}

int32_t ReadValueFromKey(const RegistryKey& key, const QString& valueName, QVariant& value) {
    const QVariant stored = rt::settings::ReadValue(key.hive, key.path, valueName);
    if (!stored.isValid())
        return ERROR_FILE_NOT_FOUND;
    if (stored.typeId() != QMetaType::QString && stored.typeId() != QMetaType::Int)
        return ERROR_UNSUPPORTED_TYPE;
    value = stored;
    return ERROR_SUCCESS;
}

int32_t WriteValueToKey(const RegistryKey& key, const QString& valueName, int valueType,
                        const QVariant& value, QString* why) {
    QVariant stored;
    if (valueType == REG_SZ) {
        stored = value.toString();
    } else if (valueType == REG_DWORD) {
        bool ok = false;
        const qlonglong n = value.toLongLong(&ok);
        if (!ok && !rt::IsWholeNumberType(value))
            return ERROR_UNSUPPORTED_TYPE;
        stored = static_cast<int>(static_cast<int32_t>(n));
    } else {
        return ERROR_SUCCESS;
    }
    return rt::settings::WriteValue(key.hive, key.path, valueName, stored, why) ? ERROR_SUCCESS
                                                                                : ERROR_ACCESS_DENIED;
}

} // namespace mdlRegistry

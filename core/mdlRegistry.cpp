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

void SaveRegistryValue(Hive hive, const QString& keyPath, const QString& valueName, const QVariant& value,
                       int valueType) {
    if (!rt::settings::KeyExists(hive, keyPath))
        return;
    WriteValueToKey(RegistryKey{hive, keyPath}, valueName, valueType, value);
}

void CreateRegistryKey(Hive hive, const QString& keyPath) {
    rt::settings::CreateKey(hive, keyPath);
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
                        const QVariant& value) {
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
    return rt::settings::WriteValue(key.hive, key.path, valueName, stored) ? ERROR_SUCCESS
                                                                           : ERROR_ACCESS_DENIED;
}

} // namespace mdlRegistry

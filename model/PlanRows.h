#pragma once

#include "runtime/db/Database.h"

// A column value that holds something: neither Null nor an empty text.
inline bool HasValue(const rt::db::Field& field) {
    const QVariant v = field.Value();
    if (v.isNull())
        return false;
    return v.typeId() != QMetaType::QString || !v.toString().isEmpty();
}

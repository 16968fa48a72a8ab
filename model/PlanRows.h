#pragma once

#include "runtime/db/Database.h"

// A column value that holds something: neither Null nor an empty text.
inline bool HasValue(const rt::db::Field& field) {
    const QVariant v = field.Value();
    if (v.isNull())
        return false;
    return v.typeId() != QMetaType::QString || !v.toString().isEmpty();
}

// A plan's own rows, each found by the plan's number.
inline const QString kPlanHeaderSql = QStringLiteral("SELECT * FROM tblCustomer WHERE CuID = ?");
inline const QString kPlanAssumptionsSql =
    QStringLiteral("SELECT * FROM tblCustomerAssumptions WHERE CuID = ?");
inline const QString kPlanPricesSql = QStringLiteral("SELECT * FROM tblAccessories WHERE CuID = ?");

#include "model/RecordChoices.h"

#include "runtime/db/Database.h"

namespace RecordChoices {

Choices Plans(rt::db::Database& db) {
    return {db.OpenRecordset(QStringLiteral("SELECT cuID, cuRef as [Ref], cuName as [Name], cuBusiness as "
                                            "[Business] FROM tblCustomer")),
            QStringLiteral("cuID")};
}

Choices AssumptionRows(rt::db::Database& db) {
    return {db.OpenRecordset(QStringLiteral("SELECT caID, caName as [Name] FROM tblCustomerAssumptions")),
            QStringLiteral("caID")};
}

Choices QuoteAssumptions(rt::db::Database& db) {
    return {
        db.OpenRecordset(QStringLiteral("SELECT CustomerAssumptionID, caName as [Name], caModified as "
                                        "[Modified], caCreated as [Created] FROM tblCustomerAssumptions")),
        QStringLiteral("CustomerAssumptionID")};
}

Choices QuoteCars(rt::db::Database& db) {
    return {db.OpenRecordset(QStringLiteral("SELECT VehicleID, vSaveName as [Name], vModified as [Modified], "
                                            "vCreated as [Created] FROM tblVehicle")),
            QStringLiteral("VehicleID")};
}

} // namespace RecordChoices

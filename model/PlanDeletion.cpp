#include "model/PlanDeletion.h"

#include "runtime/db/Database.h"

using rt::db::RecordsetType;

namespace PlanDeletion {

std::optional<QString> PlanReference(rt::db::Database& db, int32_t planId) {
    auto plan = db.OpenRecordset(QStringLiteral("SELECT CuRef FROM tblCustomer WHERE CuID = ?"),
                                 RecordsetType::Snapshot, {planId});
    if (plan->AtEOF())
        return std::nullopt;
    const auto& ref = plan->Fields(QStringLiteral("CuRef"));
    const QString reference = ref.IsNull() ? QString() : ref.AsString();
    plan->Close();
    return reference;
}

bool DeletePlan(rt::db::Database& db, int32_t planId, Only which) {
    // Asking under the write lock whether the plan may still go: a plan found never saved a moment ago may
    // have been saved since, and its assumptions must then stay.
    rt::db::Transaction transaction(db);
    const QString sql = which == Only::NeverSaved
                            ? QStringLiteral("DELETE FROM tblCustomer WHERE CuID = ? AND CuModified IS NULL")
                            : QStringLiteral("DELETE FROM tblCustomer WHERE CuID = ?");
    if (db.Execute(sql, {planId}) == 0)
        return false;
    // Every row of the plan goes with it: its assumptions and its prices, not only the first of them.
    for (const char* table : {"tblCustomerAssumptions", "tblAccessories"})
        db.Execute(QStringLiteral("DELETE FROM %1 WHERE CuID = ?").arg(QLatin1String(table)), {planId});
    transaction.Commit();
    return true;
}

} // namespace PlanDeletion

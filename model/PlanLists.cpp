#include "model/PlanLists.h"

#include "runtime/db/Database.h"

using rt::db::Field;
using rt::db::RecordsetType;

namespace PlanLists {

namespace {

QString OrderClause(Order order) {
    switch (order) {
    case Order::CreatedOldestFirst:
        return QStringLiteral(" ORDER BY CuCreated ASC");
    case Order::CreatedNewestFirst:
        return QStringLiteral(" ORDER BY CuCreated DESC");
    case Order::ModifiedOldestFirst:
        return QStringLiteral(" ORDER BY CuModified ASC");
    case Order::ModifiedNewestFirst:
        break;
    }
    return QStringLiteral(" ORDER BY CuModified DESC");
}

QString TextOrEmpty(const Field& f) {
    return f.IsNull() ? QString() : Field::TextOf(f.Value());
}

std::optional<QDateTime> DateOrNone(const Field& f) {
    if (f.IsNull())
        return std::nullopt;
    return f.AsDate();
}

} // namespace

void ForEachPlan(rt::db::Database& db, Order order, const std::function<void(const PlanRow&)>& each) {
    auto rs = db.OpenRecordset(
        QStringLiteral("SELECT CuID, CuRef, CuName, EmName, CuCreated, CuModified FROM tblCustomer") +
            OrderClause(order),
        RecordsetType::Snapshot);
    for (; !rs->AtEOF(); rs->MoveNext()) {
        PlanRow row;
        row.id = rs->Fields(QStringLiteral("CuID")).AsLong();
        row.reference = TextOrEmpty(rs->Fields(QStringLiteral("CuRef")));
        row.employer = TextOrEmpty(rs->Fields(QStringLiteral("CuName")));
        row.employee = TextOrEmpty(rs->Fields(QStringLiteral("EmName")));
        row.modified = DateOrNone(rs->Fields(QStringLiteral("CuModified")));
        row.created = DateOrNone(rs->Fields(QStringLiteral("CuCreated")));
        each(row);
    }
    rs->Close();
}

QStringList EmployerNames(rt::db::Database& db) {
    auto rs = db.OpenRecordset(QStringLiteral("SELECT DISTINCT CuName FROM tblCustomer"),
                               RecordsetType::ForwardOnly);
    QStringList names;
    for (; !rs->AtEOF(); rs->MoveNext()) {
        const Field& name = rs->Fields(QStringLiteral("CuName"));
        if (!name.IsNull())
            names << name.AsString();
    }
    rs->Close();
    return names;
}

} // namespace PlanLists

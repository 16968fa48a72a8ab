#include "model/clsSystemAssumptions.h"

#include "core/PlanDatabase.h"
#include "model/PlanRows.h"
#include "runtime/db/Database.h"

clsSystemAssumptions::clsSystemAssumptions() {
    LoadSystemAssumptions();
}

namespace {

// The rates row's columns, the one list of them: each with its member of Rates, in the order the window
// writes them, and whether a plan's save writes it and the plan object loads it.
struct RateColumn {
    const char* column;
    enum Kind { Single, Double, YesNo } kind;
    float clsSystemAssumptions::Rates::*single;
    double clsSystemAssumptions::Rates::*number;
    bool clsSystemAssumptions::Rates::*flag;
    bool plan;
};
using R = clsSystemAssumptions::Rates;
const RateColumn kRateColumns[] = {
    {"assPetrolPrice", RateColumn::Single, &R::petrol, nullptr, nullptr, true},
    {"assDieselPrice", RateColumn::Single, &R::diesel, nullptr, nullptr, true},
    {"assVAT", RateColumn::Single, &R::vatRate, nullptr, nullptr, true},
    {"assCapitalAllowances", RateColumn::Single, &R::capitalAllowances, nullptr, nullptr, true},
    {"assExpensiveCar", RateColumn::Double, nullptr, &R::expensiveCarLimit, nullptr, true},
    {"assDepreciation", RateColumn::Single, &R::depreciation, nullptr, nullptr, false},
    {"assStraightLine", RateColumn::YesNo, nullptr, nullptr, &R::straightLine, false},
    {"assReducingBalance", RateColumn::YesNo, nullptr, nullptr, &R::reducingBalance, false},
};

QStringList ColumnsWhere(bool planOnly) {
    QStringList columns;
    for (const RateColumn& c : kRateColumns)
        if (c.plan || !planOnly)
            columns << QString::fromLatin1(c.column);
    return columns;
}

// The row's columns given (assID the one parameter); to be written, with assID.
QString SelectSql(const QStringList& columns, bool withId) {
    return QStringLiteral("SELECT ") + (withId ? QStringLiteral("assID, ") : QString()) +
           columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM tblAssumptions WHERE assID = ?");
}

QVariant ValueIn(const R& rates, const RateColumn& c) {
    switch (c.kind) {
    case RateColumn::Single:
        return rates.*c.single;
    case RateColumn::Double:
        return rates.*c.number;
    case RateColumn::YesNo:
        return rates.*c.flag;
    }
    return {};
}

// A stored value as the object holds it: Null (or an empty text) as 0 or False.
void Put(R& rates, const RateColumn& c, const QVariant& stored) {
    const bool empty =
        stored.isNull() || (stored.typeId() == QMetaType::QString && stored.toString().isEmpty());
    switch (c.kind) {
    case RateColumn::Single:
        rates.*c.single = empty ? 0.0f : static_cast<float>(stored.toDouble());
        break;
    case RateColumn::Double:
        rates.*c.number = empty ? 0.0 : stored.toDouble();
        break;
    case RateColumn::YesNo:
        rates.*c.flag = empty ? false : stored.toBool();
        break;
    }
}

} // namespace

void clsSystemAssumptions::LoadSystemAssumptions() {
    auto db = core::OpenPlanDatabase();
    auto rs = db->OpenRecordset(RowSql(), rt::db::RecordsetType::Snapshot, {1});
    stored_ = StoredRow::Of(*rs);
    Rates r = CurrentRates();
    for (const RateColumn& c : kRateColumns) {
        const auto& field = rs->Fields(QString::fromLatin1(c.column));
        if (!c.plan || !HasValue(field))
            continue;
        if (c.kind == RateColumn::Single)
            r.*c.single = field.AsSingle();
        else if (c.kind == RateColumn::Double)
            r.*c.number = field.AsDouble();
        else
            r.*c.flag = field.AsBool();
    }
    TakeRates(r);
    rs->Close();
}

QString clsSystemAssumptions::RowSql() {
    return SelectSql(Columns(), false);
}

const QStringList& clsSystemAssumptions::Columns() {
    static const QStringList columns = ColumnsWhere(false);
    return columns;
}

const QStringList& clsSystemAssumptions::PlanColumns() {
    static const QStringList columns = ColumnsWhere(true);
    return columns;
}

void clsSystemAssumptions::WriteRates(rt::db::Database& db, const Rates& r, const QStringList& columns) {
    auto rs = db.OpenRecordset(SelectSql(columns, true), rt::db::RecordsetType::Dynaset, {1});
    rs->Edit(); // a missing row raises "no current record"
    for (const RateColumn& c : kRateColumns)
        if (columns.contains(QString::fromLatin1(c.column)))
            rs->Fields(QString::fromLatin1(c.column)).SetValue(ValueIn(r, c));
    rs->Update();
    rs->Close();
}

void clsSystemAssumptions::TakeRates(const Rates& r) {
    petrol_ = r.petrol;
    diesel_ = r.diesel;
    vatRate_ = r.vatRate;
    capitalAllowances_ = r.capitalAllowances;
    expensiveCarLimit_ = r.expensiveCarLimit;
    uADepreciation_ = r.depreciation;
    uAReducingBalance_ = r.reducingBalance;
    uAStraightLine_ = r.straightLine;
}

clsSystemAssumptions::Rates clsSystemAssumptions::CurrentRates() const {
    return {petrol_,         diesel_,         vatRate_,          capitalAllowances_, expensiveCarLimit_,
            uADepreciation_, uAStraightLine_, uAReducingBalance_};
}

QStringList clsSystemAssumptions::ChangedFrom(const Rates& rates, const QStringList& columns) const {
    QStringList changed;
    for (const RateColumn& c : kRateColumns) {
        const QString column = QString::fromLatin1(c.column);
        if (!columns.contains(column))
            continue;
        Rates kept;
        Put(kept, c, stored_.Value(column));
        if (ValueIn(kept, c) != ValueIn(rates, c))
            changed << column;
    }
    return changed;
}

void clsSystemAssumptions::Take(const StoredRow& row, const QStringList& columns) {
    Rates r = CurrentRates();
    for (const RateColumn& c : kRateColumns)
        if (columns.contains(QString::fromLatin1(c.column)))
            Put(r, c, row.Value(QString::fromLatin1(c.column)));
    TakeRates(r);
    stored_ = row;
}

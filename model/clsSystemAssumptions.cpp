#include "model/clsSystemAssumptions.h"

#include "core/PlanDatabase.h"
#include "model/PlanRows.h"
#include "runtime/db/Database.h"

clsSystemAssumptions::clsSystemAssumptions() {
    LoadSystemAssumptions();
}

namespace {

// Each column with its member of Rates, in the order the window writes them.
struct RateColumn {
    const char* column;
    enum Kind { Single, Double, YesNo } kind;
    float clsSystemAssumptions::Rates::*single;
    double clsSystemAssumptions::Rates::*number;
    bool clsSystemAssumptions::Rates::*flag;
};
using R = clsSystemAssumptions::Rates;
const RateColumn kRateColumns[] = {
    {"assPetrolPrice", RateColumn::Single, &R::petrol, nullptr, nullptr},
    {"assDieselPrice", RateColumn::Single, &R::diesel, nullptr, nullptr},
    {"assVAT", RateColumn::Single, &R::vatRate, nullptr, nullptr},
    {"assCapitalAllowances", RateColumn::Single, &R::capitalAllowances, nullptr, nullptr},
    {"assExpensiveCar", RateColumn::Double, nullptr, &R::expensiveCarLimit, nullptr},
    {"assDepreciation", RateColumn::Single, &R::depreciation, nullptr, nullptr},
    {"assStraightLine", RateColumn::YesNo, nullptr, nullptr, &R::straightLine},
    {"assReducingBalance", RateColumn::YesNo, nullptr, nullptr, &R::reducingBalance},
};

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
    auto single = [&](const char* column, float& into) {
        const auto& field = rs->Fields(QString::fromLatin1(column));
        if (HasValue(field))
            into = field.AsSingle();
    };
    single("assPetrolPrice", petrol_);
    single("assDieselPrice", diesel_);
    single("assVAT", vatRate_);
    single("assCapitalAllowances", capitalAllowances_);
    const auto& limit = rs->Fields(QStringLiteral("assExpensiveCar"));
    if (HasValue(limit))
        expensiveCarLimit_ = limit.AsDouble();
    rs->Close();
}

QString clsSystemAssumptions::RowSql() {
    return QStringLiteral(
        "SELECT assPetrolPrice, assDieselPrice, assVAT, assCapitalAllowances, assExpensiveCar, "
        "assDepreciation, assStraightLine, assReducingBalance FROM tblAssumptions "
        "WHERE assID = ?");
}

const QStringList& clsSystemAssumptions::PlanColumns() {
    static const QStringList columns{QStringLiteral("assPetrolPrice"), QStringLiteral("assDieselPrice"),
                                     QStringLiteral("assVAT"), QStringLiteral("assCapitalAllowances"),
                                     QStringLiteral("assExpensiveCar")};
    return columns;
}

void clsSystemAssumptions::WriteRates(rt::db::Database& db, const Rates& r) {
    auto rs = db.OpenRecordset(QStringLiteral("SELECT assID, assPetrolPrice, assDieselPrice, assVAT, "
                                              "assCapitalAllowances, assExpensiveCar, assDepreciation, "
                                              "assStraightLine, assReducingBalance FROM tblAssumptions "
                                              "WHERE assID = ?"),
                               rt::db::RecordsetType::Dynaset, {1});
    rs->Edit(); // a missing row raises "no current record"
    for (const RateColumn& c : kRateColumns)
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

#include "model/clsSystemAssumptions.h"

#include "core/PlanDatabase.h"
#include "model/PlanRows.h"
#include "runtime/db/Database.h"

clsSystemAssumptions::clsSystemAssumptions() {
    LoadSystemAssumptions();
}

void clsSystemAssumptions::LoadSystemAssumptions() {
    auto db = core::OpenPlanDatabase();
    auto rs = db->OpenRecordset(QStringLiteral("SELECT assID, assPetrolPrice, assDieselPrice, assVAT, "
                                               "assCapitalAllowances, assExpensiveCar FROM tblAssumptions "
                                               "WHERE assID = ?"),
                                rt::db::RecordsetType::Snapshot, {1});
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

void clsSystemAssumptions::SaveRates(rt::db::Database& db, const Rates& r) {
    {
        rt::db::Transaction transaction(db);
        auto rs = db.OpenRecordset(QStringLiteral("SELECT assID, assPetrolPrice, assDieselPrice, assVAT, "
                                                  "assCapitalAllowances, assExpensiveCar, assDepreciation, "
                                                  "assStraightLine, assReducingBalance FROM tblAssumptions "
                                                  "WHERE assID = ?"),
                                   rt::db::RecordsetType::Dynaset, {1});
        rs->Edit(); // a missing row raises "no current record"
        rs->Fields(QStringLiteral("assPetrolPrice")).SetValue(r.petrol);
        rs->Fields(QStringLiteral("assDieselPrice")).SetValue(r.diesel);
        rs->Fields(QStringLiteral("assVAT")).SetValue(r.vatRate);
        rs->Fields(QStringLiteral("assCapitalAllowances")).SetValue(r.capitalAllowances);
        rs->Fields(QStringLiteral("assExpensiveCar")).SetValue(r.expensiveCarLimit);
        rs->Fields(QStringLiteral("assDepreciation")).SetValue(r.depreciation);
        rs->Fields(QStringLiteral("assStraightLine")).SetValue(r.straightLine);
        rs->Fields(QStringLiteral("assReducingBalance")).SetValue(r.reducingBalance);
        rs->Update();
        rs->Close();
        transaction.Commit();
    }
    petrol_ = r.petrol;
    diesel_ = r.diesel;
    vatRate_ = r.vatRate;
    capitalAllowances_ = r.capitalAllowances;
    expensiveCarLimit_ = r.expensiveCarLimit;
    uADepreciation_ = r.depreciation;
    uAReducingBalance_ = r.reducingBalance;
    uAStraightLine_ = r.straightLine;
}

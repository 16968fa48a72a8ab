#include "model/clsSystemAssumptions.h"

#include "core/PlanDatabase.h"
#include "model/PlanRows.h"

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

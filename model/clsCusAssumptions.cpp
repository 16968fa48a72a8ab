#include "model/clsCusAssumptions.h"

#include "core/PlanDatabase.h"
#include "runtime/db/Database.h"

namespace {
const QString kDefaultsTable = QStringLiteral("tblEmployerEmployee");
}

clsCusAssumptions::clsCusAssumptions() {
    {
        auto db = core::OpenPlanDatabase();
        // The defaults table counts only under its exact name.
        if (db->TableNames().contains(kDefaultsTable, Qt::CaseSensitive)) {
            auto rs = db->OpenRecordset(QStringLiteral("SELECT * FROM tblEmployerEmployee "),
                                        rt::db::RecordsetType::Snapshot);
            incomeTax_ = rs->AtEOF() ? 20.0f : rs->Fields(QStringLiteral("EMarginalTaxRate")).AsSingle();
            rs->Close();
        }
    }

    privateMiles_ = businessMiles_ = 0;
    erccAdvisory_ = erccDispensation_ = false;
    empContCapitalcosts_ = empContributionToCar_ = 0;
    erccBusinessActualCost_ = QStringLiteral("True");
    erccBusinessMileageRate_ = 0;
    erccPrivateActualCost_ = false;
    erocBusinessActualCost_ = QStringLiteral("True");
    erocBusinessMileageRate_ = 0;
    erocPrivateActualCost_ = false;
    empGrossAnnual_ = empGrossOptionB_ = empGrossOptionC_ = empGrossOptionD_ = empGrossOriginal_ = 0;
    empContAsSalary_ = 0;
}

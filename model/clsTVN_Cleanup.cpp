#include "model/clsTVN.h"

#include "model/PlanDeletion.h"
#include "runtime/db/Database.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/ui/MessageBox.h"

#include <vector>

using rt::db::RecordsetType;
using namespace rt::ui;

void clsTVN::Cleanup() {
    // A plan object whose database never opened has no plan to clear up, and its failure was told then.
    if (!PlanDatabase)
        return;
    QString currentId;
    try {
        std::vector<int32_t> neverSaved;
        {
            auto rs = PlanDatabase->OpenRecordset(
                QStringLiteral("SELECT CuID FROM tblCustomer WHERE CuModified IS NULL ORDER BY CuID"),
                RecordsetType::Snapshot);
            for (; !rs->AtEOF(); rs->MoveNext())
                neverSaved.push_back(rs->Fields(QStringLiteral("CuID")).AsLong());
        }
        for (const int32_t id : neverSaved) {
            currentId = QString::number(id);
            // A plan saved meanwhile (perhaps by another workstation) is kept with its assumptions.
            PlanDeletion::DeletePlan(*PlanDatabase, id, PlanDeletion::Only::NeverSaved);
        }
    } catch (const rt::RuntimeError& e) {
        const QString number = QString::number(e.Number());
        MsgBox(QStringLiteral("An Error has occurred while clearing up record id ") + currentId +
                   QStringLiteral("\r") + number + QStringLiteral(" ") + e.Description(),
               Buttons::OKOnly, Icon::Critical, QStringLiteral("Please quote Error No. ") + number);
    }
}

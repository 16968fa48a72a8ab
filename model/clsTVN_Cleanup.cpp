#include "model/clsTVN.h"

#include "core/modMain.h"
#include "model/PlanDeletion.h"
#include "model/clsCustomer.h"
#include "runtime/db/Database.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/ui/MessageBox.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

using rt::db::RecordsetType;
using namespace rt::ui;

namespace {

// The drafts this copy let go of, each with its file, until a clean-up of that file takes them.
struct LeftOvers {
    std::mutex mutex;
    std::vector<std::pair<rt::db::FileId, int32_t>> drafts;
};

// Never destroyed: the program's plan object may let go of its draft as the program ends.
LeftOvers& OwnLeftOvers() {
    static auto* leftOvers = new LeftOvers;
    return *leftOvers;
}

} // namespace

void clsTVN::LetGoOfDraft() {
    if (!draft_.claim)
        return;
    {
        LeftOvers& own = OwnLeftOvers();
        std::lock_guard lock(own.mutex);
        own.drafts.emplace_back(draft_.file, draft_.id);
    }
    draft_ = {};
}

std::vector<int32_t> clsTVN::TakeLeftOvers(const rt::db::FileId& file) {
    LeftOvers& own = OwnLeftOvers();
    std::lock_guard lock(own.mutex);
    std::vector<int32_t> ids;
    const auto taken = std::stable_partition(own.drafts.begin(), own.drafts.end(),
                                             [&file](const auto& draft) { return draft.first != file; });
    for (auto it = taken; it != own.drafts.end(); ++it)
        ids.push_back(it->second);
    own.drafts.erase(taken, own.drafts.end());
    return ids;
}

void clsTVN::Cleanup() {
    // A plan object whose database never opened has no plan to clear up, and its failure was told then.
    if (!PlanDatabase)
        return;
    // A draft this plan object no longer holds (saved since under another number) is a left-over.
    if (draft_.claim && (!customer_ || customer_->ID() != draft_.id))
        LetGoOfDraft();
    QString currentId;
    try {
        std::vector<int32_t> neverSaved;
        {
            auto rs = PlanDatabase->OpenRecordset(
                QStringLiteral("SELECT CuID FROM tblCustomer WHERE CuModified IS NULL ORDER BY CuID"),
                RecordsetType::Snapshot);
            for (; !rs->AtEOF(); rs->MoveNext()) {
                const rt::db::Field& id = rs->Fields(QStringLiteral("CuID"));
                try {
                    neverSaved.push_back(id.AsLong());
                } catch (const rt::RuntimeError& e) {
                    // No plan of the program has such a number: the row hides no other from the clean-up.
                    modMain::WriteErrorLog(
                        QStringLiteral("Clean-up: tblCustomer row CuID %1 is no plan number (error %2 %3); "
                                       "it is left as it is.")
                            .arg(id.IsNull() ? QString() : rt::db::Field::TextOf(id.Value()),
                                 QString::number(e.Number()), e.Description()));
                }
            }
        }
        std::vector<int32_t> order;
        for (const int32_t id : TakeLeftOvers(PlanDatabase->Identity()))
            if (std::find(neverSaved.begin(), neverSaved.end(), id) != neverSaved.end())
                order.push_back(id);
        for (const int32_t id : neverSaved)
            if (std::find(order.begin(), order.end(), id) == order.end())
                order.push_back(id);
        for (const int32_t id : order) {
            currentId = QString::number(id);
            // A draft a running copy still holds is that copy's to save; one whose copy ended is not.
            if (PlanDatabase->NumberClaimed(id))
                continue;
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

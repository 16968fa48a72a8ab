#include "model/clsTVN.h"

#include "core/modMain.h"
#include "model/PlanDeletion.h"
#include "model/clsCustomer.h"
#include "runtime/db/Database.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/ui/MessageBox.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <tuple>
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

// The rows of a file each clean-up passes over, told in the error log once a run, not at every clean-up.
bool FirstTimePassedOver(const rt::db::Database& db, const QString& id) {
    static std::mutex mutex;
    static auto* told = new std::set<std::tuple<QString, quint64, quint64, QString>>;
    const rt::db::FileId file = db.Identity();
    std::lock_guard lock(mutex);
    return told->insert({db.Path(), file.device, file.inode, id}).second;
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

void clsTVN::LetGoOfDraftLeftBehind() {
    if (draft_.claim && (!customer_ || customer_->ID() != draft_.id))
        LetGoOfDraft();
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
    LetGoOfDraftLeftBehind();
    QString currentId;
    try {
        std::vector<int32_t> neverSaved;
        {
            auto rs = PlanDatabase->OpenRecordset(
                QStringLiteral("SELECT CuID FROM tblCustomer WHERE CuModified IS NULL ORDER BY CuID"),
                RecordsetType::Snapshot);
            for (; !rs->AtEOF(); rs->MoveNext()) {
                const rt::db::Field& id = rs->Fields(QStringLiteral("CuID"));
                const QString text = id.IsNull() ? QString() : rt::db::Field::TextOf(id.Value());
                // No plan of the program has such a number, nor can a copy claim it: the row hides no other
                // from the clean-up.
                QString odd;
                try {
                    const int32_t number = id.AsLong();
                    if (rt::db::Database::Claimable(number))
                        neverSaved.push_back(number);
                    else
                        odd = QStringLiteral("below 0");
                } catch (const rt::RuntimeError& e) {
                    odd = QStringLiteral("error %1 %2").arg(QString::number(e.Number()), e.Description());
                }
                if (!odd.isEmpty() && FirstTimePassedOver(*PlanDatabase, text))
                    modMain::WriteErrorLog(
                        QStringLiteral("Clean-up: tblCustomer row CuID %1 is no plan number (%2); it is left "
                                       "as it is.")
                            .arg(text, odd));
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

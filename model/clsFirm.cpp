#include "model/clsFirm.h"

#include "core/ErrorLocation.h"
#include "core/PlanDatabase.h"
#include "core/modMain.h"
#include "model/PlanRows.h"

namespace {

struct FirmColumn {
    const char* column;
    void (clsFirm::*set)(const QString&);
};

// In the order the loader copies them.
const FirmColumn kFirmColumns[] = {
    {"fmName", &clsFirm::setFirmName},
    {"fmAddress1", &clsFirm::setAddress1},
    {"fmAddress2", &clsFirm::setAddress2},
    {"fmAddress3", &clsFirm::setAddress3},
    {"fmTown", &clsFirm::setTown},
    {"fmPostCode", &clsFirm::setPostCode},
    {"fmTel", &clsFirm::setTel},
    {"fmFax", &clsFirm::setFax},
    {"fmEmail", &clsFirm::setEmail},
    {"fmWeb", &clsFirm::setWeb},
    {"fmContactName", &clsFirm::setContactName},
    {"fmCounty", &clsFirm::setCounty},
    {"fmBusinessName", &clsFirm::setBusinessName},
};

} // namespace

clsFirm::clsFirm() {
    LoadUserDetails();
    logoPath_.clear();
    logoHeight_ = 110;
    logoWidth_ = 160;
}

void clsFirm::LoadUserDetails() {
    try {
        auto db = core::OpenPlanDatabase();
        auto rs = db->OpenRecordset(
            QStringLiteral(
                "SELECT fmID, fmName, fmAddress1, fmAddress2, fmAddress3, fmTown, fmPostCode, fmTel, "
                "fmFax, fmEmail, fmWeb, fmContactName, fmCounty, fmBusinessName FROM tblFirm "
                "WHERE fmID = ?"),
            rt::db::RecordsetType::Snapshot, {1});
        for (const auto& c : kFirmColumns) {
            const auto& field = rs->Fields(QString::fromLatin1(c.column));
            if (HasValue(field))
                (this->*c.set)(field.AsString());
        }
        rs->Close();
    } catch (const rt::RuntimeError& e) {
        modMain::ReportError(e, QString::fromLatin1(ErrorLocation::LoadUserDetails));
    }
}

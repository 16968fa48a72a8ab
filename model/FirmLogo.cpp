#include "model/FirmLogo.h"

#include "runtime/db/Database.h"

using rt::db::RecordsetType;

namespace FirmLogo {
namespace {

std::unique_ptr<rt::db::Recordset> FirmRow(rt::db::Database& db) {
    return db.OpenRecordset(
        QStringLiteral("SELECT fmID, fmImageTitle, fmImagePath, fmImageBLOB, fmImageHeight, "
                       "fmImageWidth FROM tblFirm WHERE fmID = ?"),
        RecordsetType::Dynaset, {1});
}

std::optional<int32_t> Whole(const rt::db::Field& field) {
    if (field.IsNull())
        return std::nullopt;
    return field.AsLong();
}

} // namespace

std::optional<Stored> Read(rt::db::Database& db) {
    auto rs = FirmRow(db);
    if (rs->AtEOF())
        return std::nullopt;
    Stored logo;
    const auto& path = rs->Fields(QStringLiteral("fmImagePath"));
    logo.path = path.IsNull() ? QString() : path.AsString();
    logo.picture = rs->Fields(QStringLiteral("fmImageBLOB")).Value().toByteArray();
    logo.height = Whole(rs->Fields(QStringLiteral("fmImageHeight")));
    logo.width = Whole(rs->Fields(QStringLiteral("fmImageWidth")));
    rs->Close();
    return logo;
}

void Save(rt::db::Database& db, int32_t height, int32_t width, const std::optional<Picture>& picture) {
    rt::db::Transaction transaction(db);
    auto rs = FirmRow(db);
    rs->Edit();
    rs->Fields(QStringLiteral("fmImageTitle")).SetValue(QStringLiteral("User Logo"));
    if (picture) {
        rs->Fields(QStringLiteral("fmImagePath")).SetValue(picture->path);
        rs->Fields(QStringLiteral("fmImageBLOB")).SetValue(picture->bytes);
    }
    rs->Fields(QStringLiteral("fmImageHeight")).SetValue(height);
    rs->Fields(QStringLiteral("fmImageWidth")).SetValue(width);
    rs->Update();
    rs->Close();
    transaction.Commit();
}

bool Remove(rt::db::Database& db) {
    rt::db::Transaction transaction(db);
    auto rs = FirmRow(db);
    if (rs->AtEOF())
        return false;
    rs->Edit();
    rs->Fields(QStringLiteral("fmImageBLOB")).SetValue(QByteArray(""));
    rs->Fields(QStringLiteral("fmImageTitle")).SetValue(QVariant());
    rs->Fields(QStringLiteral("fmImagePath")).SetValue(QVariant());
    rs->Update();
    rs->Close();
    transaction.Commit();
    return true;
}

} // namespace FirmLogo

// The firm's logo on its row: a save with a picture stores it with its size, a save without one keeps
// the stored picture, a removal keeps the size, and without a firm row nothing is written.

#include "PlanFixture.h"

#include "model/FirmLogo.h"
#include "runtime/error/RuntimeError.h"

#include <gtest/gtest.h>

namespace {

using modeltest::PlanFixture;
using modeltest::RowOf;

TEST_F(PlanFixture, FirmLogoSaveReadAndRemove) {
    auto db = Db();
    const QByteArray bytes("\x89PNG\0\1\2", 7);
    const struct {
        const char* step;
        std::function<void()> run;
        QString path;
        QByteArray picture;
        int height, width;
        bool titled;
    } rows[] = {
        {"a new picture",
         [&] {
             FirmLogo::Save(*db, 110, 159, FirmLogo::Picture{"/tmp/logo.png", bytes});
         },
         "/tmp/logo.png", bytes, 110, 159, true},
        {"a new size only", [&] { FirmLogo::Save(*db, 100, 150, std::nullopt); }, "/tmp/logo.png", bytes, 100,
         150, true},
        {"removed", [&] { EXPECT_TRUE(FirmLogo::Remove(*db)); }, QString(), QByteArray(), 100, 150, false},
    };
    for (const auto& row : rows) {
        row.run();
        const std::optional<FirmLogo::Stored> logo = FirmLogo::Read(*db);
        ASSERT_TRUE(logo) << row.step;
        EXPECT_EQ(logo->path, row.path) << row.step;
        EXPECT_EQ(logo->picture, row.picture) << row.step;
        EXPECT_EQ(logo->height, row.height) << row.step;
        EXPECT_EQ(logo->width, row.width) << row.step;
        const QVariantMap stored = RowOf(*db, "SELECT fmImageTitle FROM tblFirm WHERE fmID = 1");
        EXPECT_EQ(stored.value("fmImageTitle").toString(), row.titled ? "User Logo" : QString()) << row.step;
    }
}

TEST_F(PlanFixture, FirmLogoWithoutTheFirmRow) {
    auto db = Db();
    db->Execute("DELETE FROM tblFirm");
    EXPECT_THROW(FirmLogo::Save(*db, 110, 160, std::nullopt), rt::RuntimeError);
    EXPECT_FALSE(FirmLogo::Remove(*db));
    EXPECT_FALSE(FirmLogo::Read(*db));
}

} // namespace

// The start-up as far as the plan object the splash makes, through the start-up tests' fixture.
#include "tests/core/StartupFixture.h"

#include "model/clsTVN.h"
#include "model/modMain_Plan.h"

#include <QFile>

#include <sys/stat.h>

namespace {

using namespace startup_fixture;

// Cancels, or chooses a file, as the user would in the location dialog.
class LocationDialog : public core::DatabaseLocationPort {
public:
    core::DatabaseLocationResult ShowModal() override {
        ++shown;
        if (chosen.isEmpty())
            return core::DatabaseLocationResult::Cancelled;
        gDatabasePath = chosen;
        return core::DatabaseLocationResult::Confirmed;
    }
    QString chosen;
    int shown = 0;
};

// The start-up's check passes the plan database in the team's folder, which others may write; then a
// colleague moves it aside and puts a link of theirs at its name before the splash makes the plan object.
// The plan object's open refuses the link in one box, its reason alone, and the location dialog follows, as
// at every refusal at start-up: cancelled, the program ends; a file chosen there is the plan object's.
// Their file is never written.
TEST_F(Startup, APlanDatabaseSwappedForALinkBeforeThePlanObjectIsToldThenTheLocationDialog) {
    const QString team = plan.Folder() + QStringLiteral("/Databases");
    const QString away = team + QStringLiteral("/moved.mdb");
    const QString theirs = plan.Folder() + QStringLiteral("/theirs.mdb");
    const QString mine = plan.Folder() + QStringLiteral("/mine.mdb");
    ASSERT_TRUE(QFile::copy(plan.Path(), theirs));
    ASSERT_TRUE(QFile::copy(plan.Path(), mine));
    const auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray theirBytes = bytes(theirs);
    ASSERT_EQ(::chmod(QFile::encodeName(team).constData(), 0777), 0);
    LocationDialog dialog;
    core::SetDatabaseLocationPort(&dialog);
    windows.atSplash = [&] {
        ASSERT_TRUE(QFile::rename(plan.Path(), away));
        ASSERT_TRUE(QFile::link(theirs, plan.Path()));
        modMain::CreatePlanObject();
    };
    const QString refusal =
        QStringLiteral("The plan database %1 was not opened. The link %1 could be changed "
                       "by other users: other users may write in the folder %2.")
            .arg(plan.Path(), team);
    struct Row {
        const char* what;
        QString chosen;
        int ends;
        bool built;
    };
    const Row rows[] = {{"cancelled", QString(), 1, false}, {"a file chosen", mine, 0, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        dialog.chosen = r.chosen;
        dialog.shown = 0;
        StartFrom(plan.Path());
        ASSERT_EQ(boxes.Calls.size(), 1u);
        EXPECT_EQ(boxes.Calls[0].prompt, refusal);
        EXPECT_EQ(boxes.Calls[0].title, QStringLiteral("Data Location"));
        EXPECT_EQ(dialog.shown, 1);
        EXPECT_EQ(programEnds, r.ends);
        ASSERT_TRUE(gPlanner);
        EXPECT_EQ(gPlanner->Built(), r.built);
        if (r.built) {
            EXPECT_EQ(gPlanner->DatabaseFile(), mine);
        }
        gPlanner.reset();
        for (const QString& file : {plan.Path(), away, mine})
            rt::db::Database::ReleaseFile(file);
        ASSERT_TRUE(QFile::remove(plan.Path()));
        ASSERT_TRUE(QFile::rename(away, plan.Path()));
    }
    EXPECT_EQ(bytes(theirs), theirBytes);
    core::SetDatabaseLocationPort(nullptr);
    ASSERT_EQ(::chmod(QFile::encodeName(team).constData(), 0700), 0);
}

} // namespace

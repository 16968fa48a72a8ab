// The start-up as far as the plan object the splash makes, through the start-up tests' fixture.
#include "tests/core/StartupFixture.h"

#include "model/clsTVN.h"
#include "model/modMain_Plan.h"

#include <QFile>

#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

using namespace startup_fixture;

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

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
// at every refusal at start-up: cancelled, the program ends; a file chosen there is the plan object's, one
// of an earlier release brought up to this one first, as the start-up's check brings its file. Their file is
// never written.
TEST_F(Startup, APlanDatabaseSwappedForALinkBeforeThePlanObjectIsToldThenTheLocationDialog) {
    const QString team = plan.Folder() + QStringLiteral("/Databases");
    const QString away = team + QStringLiteral("/moved.mdb");
    const QString theirs = plan.Folder() + QStringLiteral("/theirs.mdb");
    const QString mine = plan.Folder() + QStringLiteral("/mine.mdb");
    ASSERT_TRUE(QFile::copy(plan.Path(), theirs));
    ASSERT_TRUE(QFile::copy(plan.Path(), mine));
    test_support::PlanDbFixture older; // an earlier release's file: no tax-year table yet
    older.DropTable(QStringLiteral("tblTaxYears"));
    rt::db::Database::ReleaseFile(older.Path());
    const QByteArray theirBytes = Bytes(theirs);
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
    const Row rows[] = {{"cancelled", QString(), 1, false},
                        {"a file chosen", mine, 0, true},
                        {"an earlier release's file chosen", older.Path(), 0, true}};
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
            EXPECT_EQ(gPlanner->DatabaseFile(), r.chosen);
            EXPECT_TRUE(gPlanner->PlanDatabase->TableExists(QStringLiteral("tblTaxYears")));
        }
        gPlanner.reset();
        for (const QString& file : {plan.Path(), away, mine, older.Path()})
            rt::db::Database::ReleaseFile(file);
        ASSERT_TRUE(QFile::remove(plan.Path()));
        ASSERT_TRUE(QFile::rename(away, plan.Path()));
    }
    EXPECT_EQ(Bytes(theirs), theirBytes);
    core::SetDatabaseLocationPort(nullptr);
    ASSERT_EQ(::chmod(QFile::encodeName(team).constData(), 0700), 0);
}

// The start-up's check passes the plan database in the team's folder, which others may write; then, while the
// splash makes the plan object, the file is refused at one step of the making: a colleague's link put at its
// name (75), or another error (the file moved aside, its tables dropped by another program, a step's own
// error). Wherever it is met and whatever it is, one box gives the reason, then the location dialog: a file
// chosen there gets the whole object, made again from its open; cancelled, the program ends.
TEST_F(Startup, APlanDatabaseRefusedAtAnyStepOfThePlanObjectIsToldOnceThenTheLocationDialog) {
    const QString team = plan.Folder() + QStringLiteral("/Databases");
    const QString away = team + QStringLiteral("/moved.mdb");
    const QString theirs = plan.Folder() + QStringLiteral("/theirs.mdb");
    const QString mine = plan.Folder() + QStringLiteral("/mine.mdb");
    const QString pristine = plan.Folder() + QStringLiteral("/pristine.mdb");
    // A row the fixes put back at every start, so that they write.
    plan.Open()->Execute(QStringLiteral("DELETE FROM tblPostBenefit WHERE YearStart = 2018 AND Co2 = 100"));
    rt::db::Database::ReleaseFile(plan.Path());
    ASSERT_TRUE(QFile::copy(plan.Path(), pristine));
    ASSERT_TRUE(QFile::copy(plan.Path(), theirs));
    const QByteArray theirBytes = Bytes(theirs);
    const QFileDevice::Permissions teamMode = QFile::permissions(team);
    ASSERT_EQ(::chmod(QFile::encodeName(team).constData(), 0777), 0);

    const auto link = [&] {
        ASSERT_TRUE(QFile::rename(plan.Path(), away));
        ASSERT_TRUE(QFile::link(theirs, plan.Path()));
    };
    const auto moveAside = [&] { ASSERT_TRUE(QFile::rename(plan.Path(), away)); };
    const auto dropTables = [&] {
        auto other = rt::db::Database::Open(plan.Path(), PlanDbFixture::Password());
        other->Execute(QStringLiteral("DROP TABLE tblSystem"));
    };
    const auto raise = [](int number, const QString& description) {
        return [=] { rt::Raise(number, description); };
    };
    const QString linkRefused =
        QStringLiteral("The plan database %1 was not opened. The link %1 could be changed "
                       "by other users: other users may write in the folder %2.")
            .arg(plan.Path(), team);
    const QString notFound = QStringLiteral("Could not find file '%1'.").arg(plan.Path());
    const QString unusable = QStringLiteral("The plan database\n%1\ncould not be used: ").arg(plan.Path());
    struct Row {
        const char* step; // "" for before the plan object is made
        std::function<void()> act;
        QString prompt;
        QString title;
    };
    const Row rows[] = {
        {"", link, linkRefused, QStringLiteral("Data Location")},
        {"", moveAside,
         QStringLiteral("The tvn.mdb file could not be accessed at; %1.\r\nPlease check that the file is not "
                        "write protected or missing.")
             .arg(plan.Path()),
         QStringLiteral("Data Location")},
        {"fixes", link,
         QStringLiteral("Nothing was written to %1: it was moved, or a link or another file was put at its "
                        "name, after it was opened, by someone who may write in its folder. Try again.")
             .arg(plan.Path()),
         QStringLiteral("Error - 75")},
        {"fixes", dropTables, QStringLiteral("The file\n%1\nis not a plan database.").arg(plan.Path()),
         QStringLiteral("Data Location")},
        {"customer", link, linkRefused, QStringLiteral("Error - 75")},
        {"customer", moveAside, unusable + notFound, QStringLiteral("Error - 3024")},
        {"firm", link, linkRefused, QStringLiteral("Error - 75")},
        {"firm", moveAside, unusable + notFound, QStringLiteral("Error - 3024")},
        {"assumptions", link, linkRefused, QStringLiteral("Error - 75")},
        {"assumptions", moveAside, unusable + notFound, QStringLiteral("Error - 3024")},
        {"engine", raise(rt::errPathFileAccess, linkRefused), linkRefused, QStringLiteral("Error - 75")},
        {"engine", raise(rt::db::errDbNoCurrentRecord, QStringLiteral("No current record.")),
         unusable + QStringLiteral("No current record."), QStringLiteral("Error - 3021")},
    };
    LocationDialog dialog;
    core::SetDatabaseLocationPort(&dialog);
    // A question, were one asked, is answered No: a retry without end then fails rather than hangs.
    boxes.DefaultReply = Answer::No;
    for (const Row& r : rows) {
        for (const bool cancelled : {false, true}) {
            SCOPED_TRACE(std::string(*r.step ? r.step : "before the plan object") + " " +
                         r.prompt.toStdString() + (cancelled ? ", cancelled" : ", a file chosen"));
            ASSERT_TRUE(QFile::copy(pristine, mine));
            dialog.chosen = cancelled ? QString() : mine;
            dialog.shown = 0;
            bool acted = false;
            std::vector<std::string> steps;
            clsTVN::SetBeforeStepForTests([&](const char* step) {
                steps.emplace_back(step);
                if (!acted && QLatin1String(step) == QLatin1String(r.step)) {
                    acted = true;
                    r.act();
                }
            });
            windows.atSplash = [&] {
                if (!*r.step) {
                    acted = true;
                    r.act();
                }
                modMain::CreatePlanObject();
            };
            StartFrom(plan.Path());
            clsTVN::SetBeforeStepForTests({});
            windows.atSplash = {};

            [&] {
                EXPECT_TRUE(acted);
                ASSERT_EQ(boxes.Calls.size(), 1u) << boxes.Calls.back().prompt.toStdString();
                EXPECT_EQ(boxes.Calls[0].prompt, r.prompt);
                EXPECT_EQ(boxes.Calls[0].title, r.title);
                EXPECT_EQ(boxes.Calls[0].buttons, Buttons::OKOnly);
                EXPECT_EQ(dialog.shown, 1);
                EXPECT_EQ(programEnds, cancelled ? 1 : 0);
                ASSERT_TRUE(gPlanner);
                EXPECT_EQ(gPlanner->Built(), !cancelled);
                EXPECT_EQ(gPlanner->DatabaseRefused(), cancelled);
                if (cancelled)
                    return;
                // Made again from its open: every step once more, on the file chosen.
                EXPECT_EQ(std::count(steps.begin(), steps.end(), "open"), 2);
                EXPECT_EQ(steps.back(), "engine");
                EXPECT_EQ(gPlanner->DatabaseFile(), mine);
                ASSERT_TRUE(gPlanner->PlanDatabase);
                EXPECT_EQ(gPlanner->PlanDatabase->Path(), mine);
            }();
            gPlanner.reset();
            for (const QString& file : {plan.Path(), away, mine})
                rt::db::Database::ReleaseFile(file);
            for (const QString& file : {plan.Path(), away, mine})
                QFile::remove(file);
            ASSERT_TRUE(QFile::copy(pristine, plan.Path()));
        }
    }
    EXPECT_EQ(Bytes(theirs), theirBytes);
    core::SetDatabaseLocationPort(nullptr);
    ASSERT_TRUE(QFile::setPermissions(team, teamMode));
}

} // namespace

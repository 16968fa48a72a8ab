// Two running copies of the program on one plan database, and the file under them changed: a file put in
// place of the one a plan was read from, the drafts of new plans each copy holds, and the way to the file
// swapped, shut or gone while a plan is open. The other copy is a real second process (plan_copy).

#include "tests/model/TwoCopiesFixture.h"

using namespace twocopies;

namespace {

// A plan saved into a file put in place of the one its firm's details and user assumptions were read
// from writes neither: the question says so and names this copy's changes to them. Yes saves the plan
// alone, and the plan then holds the file's firm and rates, as it would reopened; No saves nothing and
// keeps every change. The plan was opened before the file was replaced (saved there only as a new plan)
// or after (over its own number).
TEST_F(TwoCopiesTest, ASaveIntoAReplacedFileNamesWhatItLeavesOut) {
    const QString namesChanges =
        "Only the plan is written: the firm's details and the user assumptions are not, and the plan takes "
        "those the file holds, which the User tab then shows. This copy's changes to them are not saved: "
        "Firm "
        "name, Price of Petrol.";
    for (const bool openedAfter : {false, true}) {
        for (const Answer answer : {Answer::No, Answer::Yes}) {
            SCOPED_TRACE(openedAfter ? "opened after the replacement" : "opened before it");
            SCOPED_TRACE(static_cast<int>(answer));
            FreshFile();
            const int32_t id = OpenStoredPlan();
            clsTVN& plan = OpenedAroundTheirFile(id, openedAfter);
            plan.Firm().setFirmName("My Firm");
            plan.Assumptions().setPetrol(1.375f);
            plan.Customer().Quote().Vehicle().setMaintenance(222);
            boxes.Calls.clear();
            boxes.Script(answer);
            boxes.Script(Answer::Yes); // the reference B2, where saved as a new plan
            EXPECT_EQ(plan.SaveEntirePlan(), answer == Answer::Yes);
            ASSERT_GE(boxes.Calls.size(), 1u);
            const QString& question = boxes.Calls[0].prompt;
            EXPECT_TRUE(question.contains(namesChanges)) << question.toStdString();
            EXPECT_EQ(question.contains("as a new plan"), !openedAfter) << question.toStdString();
            EXPECT_EQ(boxes.Calls[0].buttons, Buttons::YesNo);
            EXPECT_EQ(boxes.Calls[0].defaultButton, 2);
            EXPECT_EQ(RowOf(*Db(), "SELECT fmName FROM tblFirm WHERE fmID = 1").value("fmName"),
                      "Their Firm");
            EXPECT_EQ(
                RowOf(*Db(), "SELECT assPetrolPrice AS v FROM tblAssumptions WHERE assID = 1").value("v"),
                1.5);
            if (answer == Answer::Yes) {
                EXPECT_EQ(plan.Firm().FirmName(), "Their Firm");
                EXPECT_EQ(plan.Assumptions().Petrol(), 1.5f);
                EXPECT_EQ(Car(plan.Customer().ID()).value("caMaintenance").toDouble(), 222);
                EXPECT_EQ(plan.Customer().ID() == id, openedAfter);
                // Nothing of this copy's is left unsaved: the next save asks nothing.
                boxes.Calls.clear();
                EXPECT_TRUE(plan.SaveEntirePlan());
                EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join("\n").toStdString();
            } else {
                EXPECT_EQ(plan.Firm().FirmName(), "My Firm");
                EXPECT_EQ(plan.Assumptions().Petrol(), 1.375f);
                EXPECT_EQ(Car(id).value("caMaintenance").toDouble(), 300.5);
                EXPECT_EQ(plan.Customer().ID(), id);
            }
            gPlanner.reset();
            boxes.Calls.clear();
            boxes.Scripted.clear();
        }
    }
}

// A colleague's copy typing a new plan: File, New wrote its header at once, never saved. This copy's
// clean-up (its start-up, File, Open or File, New) leaves it to that copy, as it leaves this copy's own plan
// in hand, and takes this copy's own left-over (a new plan it let go of unsaved). Once the colleague's copy
// has ended without saving, or crashed, the next clean-up takes its draft too.
TEST_F(TwoCopiesTest, ACleanupLeavesTheDraftsOfRunningCopies) {
    const auto headers = [this](int32_t id) {
        return Count(*Db(), QStringLiteral("SELECT COUNT(*) FROM tblCustomer WHERE CuID = ?"), {id});
    };
    for (const bool crash : {false, true}) {
        SCOPED_TRACE(crash ? "the other copy crashed" : "the other copy ended without saving");
        FreshFile();
        QProcess other;
        other.start(QStringLiteral(TORVANE_PLAN_COPY), {gDatabasePath, QStringLiteral("draft")});
        ASSERT_TRUE(other.waitForReadyRead(-1)) << other.readAllStandardError().toStdString();
        const QByteArray said = other.readLine();
        ASSERT_TRUE(said.startsWith("draft ")) << said.toStdString();
        const int32_t theirs = said.mid(6).trimmed().toInt();

        clsTVN& letGo = NewPlanner();
        ASSERT_TRUE(letGo.SaveCustomerData());
        const int32_t leftOver = letGo.Customer().ID();
        clsTVN& inHand = NewPlanner();
        ASSERT_TRUE(inHand.SaveCustomerData());
        const int32_t held = inHand.Customer().ID();
        ASSERT_EQ(QSet<int32_t>({theirs, leftOver, held}).size(), 3);

        inHand.Cleanup();
        EXPECT_EQ(headers(theirs), 1) << "the colleague's draft";
        EXPECT_EQ(headers(held), 1) << "this copy's plan in hand";
        EXPECT_EQ(headers(leftOver), 0) << "this copy's left-over";

        if (crash)
            other.kill();
        else
            other.closeWriteChannel();
        ASSERT_TRUE(other.waitForFinished(-1));
        NewPlanner().Cleanup();
        EXPECT_EQ(headers(theirs), 0);
        EXPECT_EQ(headers(held), 0) << "let go of by the new plan object";
        EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join("\n").toStdString();
        gPlanner.reset();
    }
}

// A colleague's start-up clears up while this copy has a new plan's header written, never saved: the plan
// is this copy's still, and its save keeps its number without a word of another copy deleting it.
TEST_F(TwoCopiesTest, AnotherCopysCleanupLeavesThisCopysNewPlan) {
    FreshFile();
    clsTVN& plan = NewPlanner();
    ASSERT_TRUE(plan.SaveCustomerData());
    const int32_t id = plan.Customer().ID();
    OtherCopy({QStringLiteral("cleanup")});
    EXPECT_EQ(Count(*Db(), QStringLiteral("SELECT COUNT(*) FROM tblCustomer WHERE CuID = ?"), {id}), 1);
    FillPlan(plan);
    boxes.Calls.clear();
    EXPECT_TRUE(plan.SaveEntirePlan());
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join("\n").toStdString();
    EXPECT_EQ(plan.Customer().ID(), id);
    EXPECT_EQ(Plans(), 1);
}

// A save that fails and rolls back leaves marked only the draft the plan still holds: the new plan's header
// (File, New wrote it, never saved) keeps its mark, so a colleague's clean-up leaves it and the next save
// keeps its number, and the header of a plan's first save, rolled back with it, leaves no mark on the number
// the next plan will take.
TEST_F(TwoCopiesTest, AFailedSaveLeavesMarkedOnlyTheDraftThePlanHolds) {
    const auto marked = [this](int32_t id) { return Db()->NumberClaimed(id); };
    FreshFile();
    clsTVN& plan = NewPlanner();
    ASSERT_TRUE(plan.SaveCustomerData());
    const int32_t draft = plan.Customer().ID();
    FillPlan(plan);
    test_support::LetTriggersRun(*Db());
    Db()->Execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON tblAccessories BEGIN SELECT RAISE(ABORT, 'x'); END");
    boxes.Calls.clear();
    EXPECT_FALSE(plan.SaveEntirePlan());
    ASSERT_EQ(ErrorReports().size(), 1u);
    EXPECT_TRUE(marked(draft));
    // The other copy would refuse a file holding a trigger.
    Db()->Execute("DROP TRIGGER refuse");
    OtherCopy({QStringLiteral("cleanup")});
    EXPECT_EQ(Count(*Db(), QStringLiteral("SELECT COUNT(*) FROM tblCustomer WHERE CuID = ?"), {draft}), 1);

    // A second plan object's first save: its header is added, then rolled back.
    clsTVN other;
    FillPlan(other);
    Db()->Execute(
        "CREATE TRIGGER refuseHeader AFTER INSERT ON tblCustomer BEGIN SELECT RAISE(ABORT, 'x'); END");
    EXPECT_FALSE(other.SaveCustomerData());
    EXPECT_EQ(other.Customer().ID(), 0);
    Db()->Execute("DROP TRIGGER refuseHeader");
    const int32_t last = Count(*Db(), QStringLiteral("SELECT MAX(CuID) FROM tblCustomer"));
    for (int32_t id = 1; id <= last + 3; ++id)
        EXPECT_EQ(marked(id), id == draft) << "number " << id;

    boxes.Calls.clear();
    EXPECT_TRUE(plan.SaveEntirePlan());
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join("\n").toStdString();
    EXPECT_EQ(plan.Customer().ID(), draft);
}

// A new plan's header (File, New wrote it) left behind when the plan moves on to another number (saved as a
// new plan, another plan loaded into it) is let go of at once: a colleague's clean-up takes it while this
// copy runs on, and this copy's next clean-up does too.
TEST_F(TwoCopiesTest, ADraftLeftBehindIsLetGoOfAtOnce) {
    const auto headers = [this](int32_t id) {
        return Count(*Db(), QStringLiteral("SELECT COUNT(*) FROM tblCustomer WHERE CuID = ?"), {id});
    };
    const struct {
        const char* what;
        std::function<void(clsTVN&)> moveOn;
    } rows[] = {
        {"saved as a new plan",
         [this](clsTVN& plan) {
             saveDialog.onShow = [&plan] { EXPECT_TRUE(plan.SaveEntirePlan()); };
             saveDialog.saves = true;
             EXPECT_TRUE(plan.ReplicateRecord());
             saveDialog.onShow = {};
         }},
        {"another plan loaded",
         [this](clsTVN& plan) {
             clsTVN maker;
             FillPlan(maker);
             ASSERT_TRUE(maker.SaveEntirePlan());
             EXPECT_TRUE(plan.LoadCustomer(maker.Customer().ID()));
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        for (const bool colleague : {true, false}) {
            SCOPED_TRACE(colleague ? "the colleague's clean-up" : "this copy's clean-up");
            FreshFile();
            clsTVN& plan = NewPlanner();
            ASSERT_TRUE(plan.SaveCustomerData());
            const int32_t draft = plan.Customer().ID();
            FillPlan(plan);
            row.moveOn(plan);
            ASSERT_NE(plan.Customer().ID(), draft);
            EXPECT_FALSE(Db()->NumberClaimed(draft));
            if (colleague)
                OtherCopy({QStringLiteral("cleanup")});
            else
                plan.Cleanup();
            EXPECT_EQ(headers(draft), 0);
            EXPECT_EQ(headers(plan.Customer().ID()), 1);
            gPlanner.reset();
        }
    }
}

// After Yes to saving a plan into a file put in place of the one its firm and rates were read from, the
// plan holds that file's firm and rates: later saves of the firm's details and the user assumptions go into
// that file, with no box saying it was replaced. The plan was opened before the file was replaced, or after.
TEST_F(TwoCopiesTest, AfterASaveIntoAReplacedFileTheFirmAndRatesAreSavedThere) {
    for (const bool openedAfter : {false, true}) {
        SCOPED_TRACE(openedAfter ? "opened after the replacement" : "opened before it");
        FreshFile();
        clsTVN& plan = OpenedAroundTheirFile(OpenStoredPlan(), openedAfter);
        plan.Firm().setFirmName("My Firm");
        boxes.Script(Answer::Yes); // the plan alone
        boxes.Script(Answer::Yes); // under a free reference, as a new plan
        ASSERT_TRUE(plan.SaveEntirePlan());
        ASSERT_EQ(plan.Firm().FirmName(), "Their Firm");
        boxes.Calls.clear();
        boxes.Scripted.clear();

        plan.Firm().setFirmName("Our Firm");
        EXPECT_TRUE(plan.SaveUserDetails());
        plan.Assumptions().setPetrol(1.25f);
        EXPECT_TRUE(plan.SaveUserAssumptions());
        plan.Assumptions().setDiesel(1.75f);
        clsSystemAssumptions::Rates rates = plan.Assumptions().CurrentRates();
        EXPECT_TRUE(plan.SaveSystemRates(rates));
        EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join("\n").toStdString();
        const QVariantMap shared =
            RowOf(*Db(), "SELECT fmName, assPetrolPrice, assDieselPrice FROM tblFirm, tblAssumptions "
                         "WHERE fmID = 1 AND assID = 1");
        EXPECT_EQ(shared.value("fmName"), "Our Firm");
        EXPECT_FLOAT_EQ(shared.value("assPetrolPrice").toFloat(), 1.25f);
        EXPECT_FLOAT_EQ(shared.value("assDieselPrice").toFloat(), 1.75f);
        gPlanner.reset();
    }
}

// A plan never saved before (a new plan object, its header not yet written, or File, New's header
// written) saved into a file put in place of the one its firm and rates were read from: the question names
// this copy's changes to them that are not saved. No saves nothing; Yes saves the plan alone, and the plan
// then holds the file's firm and rates.
TEST_F(TwoCopiesTest, ANewPlanSavedIntoAReplacedFileNamesWhatItLeavesOut) {
    const QString namesChanges =
        "Only the plan is written: the firm's details and the user assumptions are not, and the plan takes "
        "those the file holds, which the User tab then shows. This copy's changes to them are not saved: "
        "Firm name, Price of Petrol.";
    for (const bool header : {false, true}) {
        for (const Answer answer : {Answer::No, Answer::Yes}) {
            SCOPED_TRACE(header ? "its header written" : "nothing of it written");
            SCOPED_TRACE(static_cast<int>(answer));
            FreshFile();
            clsTVN& plan = NewPlanner();
            if (header) {
                ASSERT_TRUE(plan.SaveCustomerData());
            }
            const int plans = Plans();
            PutTheirFileInPlace();
            plan.Firm().setFirmName("My Firm");
            plan.Assumptions().setPetrol(1.375f);
            boxes.Calls.clear();
            boxes.Script(answer);
            boxes.Script(Answer::Yes); // a free reference, where the header's is taken there
            EXPECT_EQ(plan.SaveEntirePlan(), answer == Answer::Yes);
            ASSERT_GE(boxes.Calls.size(), 1u);
            const auto& question = boxes.Calls[0];
            EXPECT_TRUE(question.prompt.contains("was replaced after this plan was opened"))
                << question.prompt.toStdString();
            EXPECT_TRUE(question.prompt.contains(namesChanges)) << question.prompt.toStdString();
            EXPECT_EQ(question.buttons, Buttons::YesNo);
            EXPECT_EQ(question.defaultButton, 2);
            EXPECT_EQ(RowOf(*Db(), "SELECT fmName FROM tblFirm WHERE fmID = 1").value("fmName"),
                      "Their Firm");
            EXPECT_EQ(Plans(), answer == Answer::Yes ? plans + 1 : plans);
            if (answer == Answer::Yes) {
                EXPECT_EQ(plan.Firm().FirmName(), "Their Firm");
                EXPECT_EQ(plan.Assumptions().Petrol(), 1.5f);
            } else {
                EXPECT_EQ(plan.Firm().FirmName(), "My Firm");
                EXPECT_EQ(plan.Assumptions().Petrol(), 1.375f);
            }
            gPlanner.reset();
            boxes.Calls.clear();
            boxes.Scripted.clear();
        }
    }
}

// A colleague swaps the team's tvn.mdb with a link to a plan database of the user's own while a plan is
// open. The save is refused with the link rule's box, with no question offering to save into the file, as
// no answer could: nothing is written into the user's own file.
TEST_F(TwoCopiesTest, ASaveThroughALinkSwappedInAsksNothingAndWritesNothing) {
    const QString team = dir.filePath(QStringLiteral("team"));
    ASSERT_TRUE(QDir().mkdir(team));
    ASSERT_EQ(::chmod(QFile::encodeName(team).constData(), 02770), 0);
    gDatabasePath = CopyOfPlanDatabase(QStringLiteral("team/tvn.mdb"));
    OpenStoredPlan();
    clsTVN& plan = *gPlanner;
    const QString mine = CopyOfPlanDatabase(QStringLiteral("mine.mdb"));
    const auto plansIn = [](const QString& path) {
        auto db = rt::db::Database::Open(path, core::DatabasePassword());
        return db->OpenRecordset(QStringLiteral("SELECT Count(*) AS n FROM tblCustomer"))
            ->Fields("n")
            .AsLong();
    };
    const int32_t mineBefore = plansIn(mine);
    rt::db::Database::ReleaseFile(mine);
    const QString real = team + QStringLiteral("/tvn.real");
    ASSERT_EQ(std::rename(QFile::encodeName(gDatabasePath).constData(), QFile::encodeName(real).constData()),
              0);
    ASSERT_TRUE(QFile::link(mine, gDatabasePath));

    plan.Customer().Quote().Vehicle().setCarInsurance(999);
    boxes.Calls.clear();
    boxes.Script(Answer::Ignore);
    EXPECT_FALSE(plan.SaveEntirePlan());
    ASSERT_EQ(boxes.Calls.size(), 1u) << Prompts().join("\n").toStdString();
    EXPECT_EQ(boxes.Calls[0].buttons, Buttons::AbortRetryIgnore);
    EXPECT_TRUE(boxes.Calls[0].prompt.contains(QStringLiteral("The link ") + gDatabasePath))
        << boxes.Calls[0].prompt.toStdString();
    EXPECT_EQ(plansIn(mine), mineBefore);
    rt::db::Database::ReleaseFile(mine);
    gPlanner.reset();
    ASSERT_TRUE(QFile::remove(gDatabasePath));
    ASSERT_EQ(std::rename(QFile::encodeName(real).constData(), QFile::encodeName(gDatabasePath).constData()),
              0);
}
// The team's shared folder has the sticky bit, but a member came to own it: that member moves the user's
// private folder in it away and puts the team's folder in its place. The save is refused with one box
// naming the shared folder and its owner, and nothing is written into the team's file.
TEST_F(TwoCopiesTest, ASaveBelowAStickyFolderAColleagueOwnsIsRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a folder to another user";
    const QString share = dir.filePath(QStringLiteral("share"));
    const QString mine = share + QStringLiteral("/mine");
    const QString team = share + QStringLiteral("/team");
    ASSERT_TRUE(QDir().mkpath(mine));
    ASSERT_TRUE(QDir().mkpath(team));
    ASSERT_EQ(::chmod(QFile::encodeName(share).constData(), 03770), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(team).constData(), 02770), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(mine).constData(), 0700), 0);
    gDatabasePath = CopyOfPlanDatabase(QStringLiteral("share/mine/tvn.mdb"));
    const QString teams = CopyOfPlanDatabase(QStringLiteral("share/team/tvn.mdb"));
    OpenStoredPlan();
    clsTVN& plan = *gPlanner;
    const auto bytes = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray teamsBefore = bytes(teams);
    const auto rename = [](const QString& from, const QString& to) {
        return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData());
    };
    ASSERT_EQ(::chown(QFile::encodeName(share).constData(), 65534, gid_t(-1)), 0);
    ASSERT_EQ(rename(mine, mine + QStringLiteral(".x")), 0);
    ASSERT_EQ(rename(team, mine), 0);

    plan.Customer().Quote().Vehicle().setCarInsurance(999);
    boxes.Calls.clear();
    boxes.Script(Answer::Ignore);
    EXPECT_FALSE(plan.SaveEntirePlan());
    ASSERT_EQ(boxes.Calls.size(), 1u) << Prompts().join("\n").toStdString();
    EXPECT_TRUE(boxes.Calls[0].prompt.contains(QStringLiteral("The folder ") + share +
                                               QStringLiteral(" on the way to ") + gDatabasePath +
                                               QStringLiteral(" belongs to nobody")))
        << boxes.Calls[0].prompt.toStdString();
    EXPECT_EQ(bytes(gDatabasePath), teamsBefore) << "the team's file was written";
    gPlanner.reset();
    rt::db::Database::ReleaseFile(gDatabasePath);
    ASSERT_EQ(rename(mine, team), 0);
    ASSERT_EQ(rename(mine + QStringLiteral(".x"), mine), 0);
    ASSERT_EQ(::chown(QFile::encodeName(share).constData(), 0, gid_t(-1)), 0);
}

// The plan's folder is gone while it is open (a member moved it, or it was never made again): the save's
// box says it is the folder that is missing, not only the file, and nothing is written anywhere.
TEST_F(TwoCopiesTest, ASaveWhoseFolderIsGoneSaysTheFolderIsMissing) {
    const QString mine = dir.filePath(QStringLiteral("mine"));
    ASSERT_TRUE(QDir().mkdir(mine));
    gDatabasePath = CopyOfPlanDatabase(QStringLiteral("mine/tvn.mdb"));
    OpenStoredPlan();
    clsTVN& plan = *gPlanner;
    ASSERT_EQ(std::rename(QFile::encodeName(mine).constData(), QFile::encodeName(mine + ".gone").constData()),
              0);

    plan.Customer().Quote().Vehicle().setCarInsurance(999);
    boxes.Calls.clear();
    boxes.Script(Answer::Ignore);
    EXPECT_FALSE(plan.SaveEntirePlan());
    ASSERT_EQ(boxes.Calls.size(), 1u) << Prompts().join("\n").toStdString();
    EXPECT_TRUE(boxes.Calls[0].prompt.contains(
        QStringLiteral("Could not find file '") + gDatabasePath + QStringLiteral("': the folder ") + mine +
        QStringLiteral(" is missing, not only the file. Make it again at once: until then anyone who may "
                       "write in ") +
        dir.path() + QStringLiteral(" may make a folder at its name, or move one there.")))
        << boxes.Calls[0].prompt.toStdString();
    EXPECT_FALSE(QFileInfo::exists(mine));
    gPlanner.reset();
    ASSERT_EQ(std::rename(QFile::encodeName(mine + ".gone").constData(), QFile::encodeName(mine).constData()),
              0);
}

} // namespace

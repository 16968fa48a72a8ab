#include "tests/ui/main/MainWindowFixture.h"

#include "core/Globals.h"
#include "core/PlanDatabase.h"
#include "core/modMain.h"
#include "model/clsCustomer.h"
#include "model/clsSystemAssumptions.h"
#include "model/clsTVN.h"
#include "runtime/app/AppInfo.h"
#include "runtime/error/RuntimeError.h"
#include "tests/support/PlanDbFixture.h"
#include "ui/outside/BackupComponent.h"

#include "runtime/settings/Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <filesystem>

#include <sys/stat.h>

namespace uitest {
namespace {

using rt::ui::Answer;

class MainWindowCommandsTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        BackupComponent::SetFileChooser([this](int16_t mode, const QString&) {
            log << QStringLiteral("backup component mode %1").arg(mode);
            return QString(); // the user cancels the file choice
        });
    }
    void TearDown() override {
        BackupComponent::SetFileChooser({});
        MainWindowFixture::TearDown();
    }
    QStringList Questions() const {
        QStringList out;
        for (const auto& c : boxes.Calls)
            out << c.prompt;
        return out;
    }
};

// Open on an edited plan: the main window asks once, and only a real save lets the plan go.
TEST_F(MainWindowCommandsTest, OpenWithUnsavedChanges) {
    struct Row {
        const char* name;
        Answer answer;
        bool dialogSaves;
        bool planKept;
        QStringList events;
    };
    const Row rows[] = {
        {"Cancel", Answer::Cancel, false, true, {}},
        {"Yes, name dialog left without saving", Answer::Yes, false, true, {}},
        {"Yes, saved",
         Answer::Yes,
         true,
         true,
         {"plan window unload", "open dialog Existing tab", "open dialog modeless"}},
        {"No",
         Answer::No,
         false,
         false,
         {"plan window unload", "open dialog Existing tab", "open dialog modeless"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        boxes.Calls.clear();
        log.clear();
        saveDialog.captions.clear();
        OpenSavedPlan();
        gPlanSaved = false; // an edit in the plan window
        saveDialog.saves = r.dialogSaves;
        MarkPlanner();
        boxes.Script(r.answer);
        main->OpenPlanner();

        EXPECT_EQ(Questions(), QStringList({"Save Changes to Company Car Plan?"}));
        EXPECT_EQ(boxes.Calls[0].title, "Save Changes");
        EXPECT_EQ(log, r.events);
        EXPECT_EQ(PlannerKept(), r.planKept);
        const bool planLetGo = !r.events.isEmpty();
        EXPECT_EQ(gPlanSaved, planLetGo);
        EXPECT_EQ(planWindow.loaded, !planLetGo);
        EXPECT_EQ(Action("mnuSave").isEnabled(), !planLetGo || r.answer == Answer::Yes);
        if (r.answer == Answer::Yes) {
            EXPECT_EQ(saveDialog.captionWhenShown, "Save");
        }
    }
}

// Nothing unsaved, or a plan without an ID: no question, a fresh plan object, the Existing tab.
TEST_F(MainWindowCommandsTest, OpenWithNothingPendingAsksNothing) {
    gPlanner->Customer().setCustomerName("Typed, never saved");
    gPlanSaved = false; // edited, but the plan has no ID yet
    MarkPlanner();
    main->OpenPlanner();
    EXPECT_TRUE(boxes.Calls.empty());
    EXPECT_FALSE(PlannerKept());
    EXPECT_TRUE(gPlanSaved);
    EXPECT_EQ(log, QStringList({"plan window unload", "open dialog Existing tab", "open dialog modeless"}));
}

// New and Close stop where the plan window's own question was cancelled; otherwise they go on with a
// fresh plan object.
TEST_F(MainWindowCommandsTest, NewAndCloseStopWhenThePlanWindowKeepsThePlan) {
    for (const bool isNew : {true, false}) {
        SCOPED_TRACE(isNew ? "New" : "Close");
        log.clear();
        OpenSavedPlan();
        gPlanSaved = false;
        MarkPlanner();
        boxes.Script(Answer::Cancel);
        isNew ? main->NewPlanner() : main->mnuClose_Click();
        EXPECT_TRUE(PlannerKept());
        EXPECT_FALSE(gPlanSaved);
        EXPECT_TRUE(planWindow.loaded);
        EXPECT_TRUE(Action("mnuSave").isEnabled());
        const QStringList asked =
            isNew ? QStringList{"new plan confirmation Start(0)", "new plan confirmation modal"}
                  : QStringList{};
        EXPECT_EQ(log, asked + QStringList({"plan window unload", "plan window stays"}));

        log.clear();
        boxes.Script(Answer::No);
        isNew ? main->NewPlanner() : main->mnuClose_Click();
        EXPECT_FALSE(PlannerKept());
        EXPECT_FALSE(planWindow.loaded);
        if (isNew) {
            EXPECT_EQ(gPlanner->Assumptions().CapitalAllowances(), 18.0f);
            EXPECT_EQ(log, QStringList({"new plan confirmation Start(0)", "new plan confirmation modal",
                                        "plan window unload"}));
        } else {
            EXPECT_TRUE(gPlanSaved);
            EXPECT_FALSE(Action("mnuSave").isEnabled());
            EXPECT_FALSE(Action("mnuClose").isEnabled());
            EXPECT_FALSE(Action("tlbTop_Replicate").isEnabled());
            EXPECT_TRUE(Action("mnuDlelete").isEnabled());
        }
    }
}

// File, New begins with the clean-up, while the new plan in hand (its header written by the new-plan
// dialog, never saved) is still this copy's: kept at the plan window's question, it keeps its header and
// saves under its own number, with no word of another copy deleting it.
TEST_F(MainWindowCommandsTest, NewCancelledKeepsTheNewPlanInHand) {
    ASSERT_TRUE(gPlanner->SaveCustomerData());
    const int32_t id = gPlanner->Customer().ID();
    gPlanSaved = false;
    MarkPlanner();
    boxes.Script(Answer::Cancel);
    main->NewPlanner();
    ASSERT_TRUE(PlannerKept());
    EXPECT_FALSE(modeltest::RowOf(*Db(), "SELECT CuID FROM tblCustomer WHERE CuID = ?", {id}).isEmpty());
    boxes.Calls.clear();
    EXPECT_TRUE(gPlanner->SaveEntirePlan());
    EXPECT_TRUE(Questions().isEmpty()) << Questions().join('\n').toStdString();
    EXPECT_EQ(gPlanner->Customer().ID(), id);
}

TEST_F(MainWindowCommandsTest, CloseWithNoPlanWindowShownStillClosesThePlan) {
    planWindow.loaded = false;
    gPlanSaved = false;
    MarkPlanner();
    main->SwitchPlanCommands(true);
    Click("mnuClose");
    EXPECT_FALSE(PlannerKept());
    EXPECT_TRUE(gPlanSaved);
    EXPECT_FALSE(Action("mnuSave").isEnabled());
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(MainWindowCommandsTest, SaveAndReplicateGoThroughThePlanNameDialog) {
    OpenSavedPlan();
    const int32_t id = gPlanner->Customer().ID();
    Click("mnuSave");
    EXPECT_EQ(saveDialog.captionWhenShown, "Save");
    Click("mnuReplicate");
    EXPECT_EQ(saveDialog.captionWhenShown, "Replicate");
    EXPECT_EQ(saveDialog.captions.back(), "Save");
    EXPECT_EQ(gPlanner->Customer().ID(), id) << "closed without a save, the copy is never made";

    saveDialog.onShow = [] { gPlanner->SaveEntirePlan(); };
    saveDialog.saves = true;
    Click("mnuReplicate");
    EXPECT_NE(gPlanner->Customer().ID(), id);
    saveDialog.saves = false;
}

// Exit and the close box ask the save question before the backup question. No there and Cancel at the
// backup question keep everything as it was, the edits still unsaved.
TEST_F(MainWindowCommandsTest, CancelAtTheBackupQuestionKeepsTheUnsavedPlan) {
    main->MDIForm_Load();
    OpenSavedPlan();
    gPlanSaved = false;
    MarkPlanner();
    log.clear();
    boxes.Script(Answer::No);     // save
    boxes.Script(Answer::Cancel); // backup
    Click("mnuExit");
    EXPECT_EQ(Questions(), QStringList({"Save Changes to Company Car Plan?", "Take a Backup now?"}));
    EXPECT_EQ(boxes.Calls[1].title, "Backup");
    EXPECT_EQ(boxes.Calls[1].icon, rt::ui::Icon::Information);
    EXPECT_TRUE(PlannerKept());
    EXPECT_FALSE(gPlanSaved);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(log.isEmpty());
}

// Exit and the close box end the window alike: the save question, the backup question, then the plan
// window goes without asking again. Yes to the backup keeps the plan's connection open for the copy.
TEST_F(MainWindowCommandsTest, ExitAndCloseBoxEndTheWindow) {
    for (const bool exit : {true, false}) {
        for (const bool backup : {false, true}) {
            SCOPED_TRACE(std::string(exit ? "Exit" : "close box") + (backup ? ", backup" : ""));
            main = std::make_unique<frmMain>();
            frmMain::Ports ports;
            ports.PlanWindow = &planWindow;
            ports.Information = &information;
            main->SetPorts(ports);
            main->MDIForm_Load();
            NewPlanner();
            OpenSavedPlan();
            gPlanSaved = false;
            boxes.Calls.clear();
            log.clear();
            bool connectionOpen = false;
            BackupComponent::SetFileChooser([this, &connectionOpen](int16_t mode, const QString&) {
                log << QStringLiteral("backup component mode %1").arg(mode);
                try {
                    connectionOpen = gPlanner && gPlanner->PlanDatabase && gPlanner->PlanDatabase->Handle();
                } catch (const rt::RuntimeError&) {
                    connectionOpen = false; // closed for the copy
                }
                return QString();
            });
            boxes.Script(Answer::No);                        // save
            boxes.Script(backup ? Answer::Yes : Answer::No); // backup
            exit ? main->mnuExit_Click() : void(main->close());
            EXPECT_FALSE(main->isVisible());
            EXPECT_EQ(gPlanner, nullptr);
            EXPECT_EQ(Questions(), QStringList({"Save Changes to Company Car Plan?", "Take a Backup now?"}));
            QStringList events;
            if (backup)
                events << "backup component mode 0";
            events << "plan window unload"
                   << "mileage rates unloaded";
            EXPECT_EQ(log, events);
            EXPECT_EQ(main->Exiting, backup);
            EXPECT_EQ(connectionOpen, backup);
        }
    }
}

// A report that fails on a file shows the error box over an unsaved plan. Enter does not end the
// program; Abort ends it through the normal closing, the save question first, and a Cancel at either
// question keeps the program open with the plan as it was.
TEST_F(MainWindowCommandsTest, AbortOnAnErrorBoxEndsThroughTheNormalClosing) {
    const QString error = QStringLiteral("The following error has occurred in procedure/module (12 "
                                         "DataValidations)-75 Path/File access error");
    const QString save = QStringLiteral("Save Changes to Company Car Plan?");
    const QString backup = QStringLiteral("Take a Backup now?");
    struct Row {
        const char* what;
        std::vector<Answer> answers; // none: the box's default button, as Enter takes it
        QStringList questions;
        bool ends;
    };
    const Row rows[] = {
        {"Enter", {}, {error}, false},
        {"Abort, Cancel at the save question", {Answer::Abort, Answer::Cancel}, {error, save}, false},
        {"Abort, No, Cancel at the backup question",
         {Answer::Abort, Answer::No, Answer::Cancel},
         {error, save, backup},
         false},
        {"Abort, No, No", {Answer::Abort, Answer::No, Answer::No}, {error, save, backup}, true},
    };
    int ends = 0;
    bool planGoneAtEnd = false;
    const auto endBefore = rt::SetEndProgramAction([&] {
        ++ends;
        planGoneAtEnd = gPlanner == nullptr;
    });
    reports.onRun = [] {
        modMain::ReportError(75, QStringLiteral("Path/File access error"), QStringLiteral("12"));
    };
    main->MDIForm_Load();
    OpenSavedPlan();
    boxes.DefaultReply.reset(); // each box takes its default button unless scripted
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        gPlanSaved = false;
        MarkPlanner();
        boxes.Calls.clear();
        for (const Answer a : r.answers)
            boxes.Script(a);
        Click("mnuEmployeeReports");
        EXPECT_EQ(Questions(), r.questions);
        EXPECT_EQ(ends, r.ends ? 1 : 0);
        if (r.ends) {
            EXPECT_TRUE(planGoneAtEnd);
            EXPECT_FALSE(main->isVisible());
        } else {
            EXPECT_TRUE(PlannerKept());
            EXPECT_FALSE(gPlanSaved);
            EXPECT_TRUE(main->isVisible());
            EXPECT_TRUE(planWindow.loaded);
        }
    }
    reports.onRun = nullptr;
    rt::SetEndProgramAction(endBefore);
}

TEST_F(MainWindowCommandsTest, UnloadThisBeforeTheWindowWasShownOnlyLetsThePlanGo) {
    main->unloadThis();
    EXPECT_EQ(gPlanner, nullptr);
    EXPECT_TRUE(boxes.Calls.empty());
    EXPECT_TRUE(log.isEmpty());
}

// The report commands re-apply the car's rules and the accessory totals, then ask for the report.
TEST_F(MainWindowCommandsTest, ReportCommandsAskForTheirReport) {
    OpenSavedPlan();
    accessories.box.text = "-37.50";
    Click("mnuQuickReport");
    main->tlbTop_ButtonClick("Report");
    Click("mnuEmployeeReports");
    EXPECT_EQ(log, QStringList({"dtpRegDate_Change", "UpdateAllSubs(-37.5)", "dtpRegDate_Change",
                                "UpdateAllSubs(-37.5)", "dtpRegDate_Change", "UpdateAllSubs(-37.5)"}));
    EXPECT_EQ(reports.calls, std::vector<QString>({"EmployeeReport(False)", "EmployeeQuickReport(False)",
                                                   "EmployeeQuickReport(False)"}));
}

// Text that is not a number in the accessory totals is refused as an input error; no report starts.
TEST_F(MainWindowCommandsTest, ReportRefusesAccessoryTextThatIsNotANumber) {
    OpenSavedPlan();
    accessories.box.text = "12..5";
    boxes.DefaultReply = Answer::OK;
    Click("mnuEmployeeReports");
    ASSERT_EQ(Questions(), QStringList({"Invalid entry"}));
    EXPECT_EQ(boxes.Calls[0].title, "Error- 13");
    EXPECT_EQ(accessories.box.text, "0");
    EXPECT_TRUE(reports.calls.empty());
    EXPECT_EQ(log, QStringList({"dtpRegDate_Change"}));
}

// Backup and restore take the path from gDatabasePath; with none they say so and call nothing.
TEST_F(MainWindowCommandsTest, BackupWithoutADatabasePathSaysSo) {
    const QString path = gDatabasePath;
    gDatabasePath.clear();
    boxes.DefaultReply = Answer::OK;
    Click("mnuBackup");
    Click("mnuRestore");
    gDatabasePath = path;
    ASSERT_EQ(boxes.Calls.size(), 2u);
    EXPECT_TRUE(boxes.Calls[0].prompt.contains("Database Setting"));
    EXPECT_EQ(boxes.Calls[1].title, "Restore");
    EXPECT_TRUE(log.isEmpty());
}

// The backup closes the plan's connection and opens a new one on the same file; the plan stays.
TEST_F(MainWindowCommandsTest, BackupReopensTheConnection) {
    OpenSavedPlan();
    MarkPlanner();
    auto* connection = gPlanner->PlanDatabase.get();
    Click("mnuBackup");
    EXPECT_EQ(log.last(), "backup component mode 0");
    EXPECT_TRUE(PlannerKept());
    ASSERT_NE(gPlanner->PlanDatabase, nullptr);
    EXPECT_NE(gPlanner->PlanDatabase.get(), connection);
    EXPECT_EQ(gPlanner->PlanDatabase->Path(), gDatabasePath);
    EXPECT_TRUE(planWindow.loaded);
}

// A colleague's link at the plan database's name, to another database: Backup reads nothing through it and
// says one thing, why not; the plan's connection is left as it was, so no second box follows.
TEST_F(MainWindowCommandsTest, BackupThroughAColleaguesLinkSaysWhyNotOnce) {
    OpenSavedPlan();
    auto* connection = gPlanner->PlanDatabase.get();
    test_support::PlanDbFixture other; // another user's private database
    const QString path = gDatabasePath;
    const QString folder = QFileInfo(path).absolutePath();
    struct stat kept {};
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &kept), 0);
    ASSERT_TRUE(QFile::rename(path, path + QStringLiteral(".moved")));
    ASSERT_TRUE(QFile::link(other.Path(), path));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 02770), 0);
    boxes.DefaultReply = Answer::OK;
    Click("mnuBackup");
    ::chmod(QFile::encodeName(folder).constData(), kept.st_mode & 07777);
    QFile::remove(path);
    QFile::rename(path + QStringLiteral(".moved"), path);
    ASSERT_EQ(boxes.Calls.size(), 1u) << Questions().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(boxes.Calls[0].prompt.startsWith(QStringLiteral("The backup could not be made: The plan "
                                                                "database ") +
                                                 path + QStringLiteral(" was not opened. The link ")))
        << boxes.Calls[0].prompt.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("backup component mode 0")));
    EXPECT_EQ(gPlanner->PlanDatabase.get(), connection);
}

// Restore asks for the file first (a cancelled choice changes nothing), then closes the open plan
// through its save question, and starts on a fresh plan object.
TEST_F(MainWindowCommandsTest, RestoreAsksForTheFileThenClosesTheOpenPlan) {
    OpenSavedPlan();
    gPlanSaved = false;
    MarkPlanner();
    Click("mnuRestore");
    EXPECT_EQ(log, QStringList({"backup component mode 1"}));
    EXPECT_TRUE(boxes.Calls.empty());
    EXPECT_TRUE(PlannerKept());
    EXPECT_FALSE(gPlanSaved);

    const QString backup = CopyOfPlanDatabase(QStringLiteral("backup.mdb"));
    BackupComponent::SetFileChooser([this, backup](int16_t mode, const QString&) {
        log << QStringLiteral("backup component mode %1").arg(mode);
        return backup;
    });
    log.clear();
    boxes.Script(Answer::Yes); // restore this backup
    boxes.Script(Answer::Cancel);
    Click("mnuRestore");
    EXPECT_EQ(Questions().value(1), "Save Changes to Company Car Plan?");
    EXPECT_EQ(Questions().size(), 2);
    EXPECT_EQ(log, QStringList({"backup component mode 1"}));
    EXPECT_TRUE(PlannerKept());
    EXPECT_TRUE(planWindow.loaded);

    log.clear();
    boxes.Calls.clear();
    boxes.Script(Answer::Yes);
    boxes.Script(Answer::No);
    Click("mnuRestore");
    EXPECT_EQ(log, QStringList({"backup component mode 1", "plan window unload", "open dialog closed"}));
    EXPECT_EQ(Questions().value(2), "The plan database was restored from\n" + backup);
    EXPECT_FALSE(PlannerKept());
    EXPECT_TRUE(gPlanSaved);
    EXPECT_FALSE(Action("mnuSave").isEnabled());
    ASSERT_NE(gPlanner->PlanDatabase, nullptr);
}

// Restore names the backup it will put in place of every plan and asks first; only Yes goes on. The
// question's default is No.
TEST_F(MainWindowCommandsTest, RestoreAsksBeforeReplacingEveryPlan) {
    OpenSavedPlan();
    MarkPlanner();
    const QString backup = CopyOfPlanDatabase(QStringLiteral("backup of monday.mdb"));
    BackupComponent::SetFileChooser([backup](int16_t, const QString&) { return backup; });
    boxes.Script(Answer::No);
    Click("mnuRestore");
    ASSERT_EQ(boxes.Calls.size(), 1u);
    const rt::ui::MessageBoxRequest& box = boxes.Calls[0];
    EXPECT_TRUE(box.prompt.contains(backup)) << box.prompt.toStdString();
    EXPECT_TRUE(box.prompt.contains("Every plan")) << box.prompt.toStdString();
    EXPECT_EQ(box.buttons, rt::ui::Buttons::YesNo);
    EXPECT_EQ(box.title, "Restore");
    EXPECT_EQ(rt::ui::DefaultAnswer(box), Answer::No);
    EXPECT_TRUE(PlannerKept());
    EXPECT_TRUE(planWindow.loaded);
    EXPECT_TRUE(log.isEmpty());
}

// With the open dialog up beside them, a Delete lists the plans again and a Restore closes the dialog:
// a double-click on a stale list opened another plan or a plan that is gone.
TEST_F(MainWindowCommandsTest, DeleteAndRestoreDoNotLeaveTheOpenDialogsListStale) {
    OpenSavedPlan();
    Click("mnuDlelete");
    EXPECT_EQ(log, QStringList({"delete dialog modal", "open dialog refreshed"}));

    const QString backup = CopyOfPlanDatabase(QStringLiteral("backup.mdb"));
    BackupComponent::SetFileChooser([backup](int16_t, const QString&) { return backup; });
    log.clear();
    boxes.DefaultReply = Answer::Yes;
    Click("mnuRestore");
    EXPECT_TRUE(log.contains("open dialog closed")) << log.join(", ").toStdString();
}

// The restore's file dialog starts in the folder the last backup was written to; before any backup, in
// the plan database's folder.
TEST_F(MainWindowCommandsTest, RestoreStartsWhereTheLastBackupWasWritten) {
    const QString databaseFolder = QFileInfo(gDatabasePath).absolutePath();
    const QString backupFolder = databaseFolder + QStringLiteral("/backups");
    ASSERT_TRUE(QDir().mkpath(backupFolder));
    QStringList startedIn;
    BackupComponent::SetFileChooser([&](int16_t mode, const QString& suggested) {
        if (mode == BackupComponent::Backup)
            return backupFolder + QStringLiteral("/friday.mdb");
        startedIn << suggested;
        return QString();
    });
    boxes.DefaultReply = Answer::OK;
    Click("mnuRestore");
    Click("mnuBackup");
    Click("mnuRestore");
    rt::settings::DeleteSetting(QStringLiteral("Torvane"), QStringLiteral("Backup"));
    ASSERT_TRUE(QFileInfo(backupFolder + QStringLiteral("/friday.mdb")).isFile());
    EXPECT_EQ(startedIn, QStringList({databaseFolder, backupFolder}));
}

// Another running copy holds the plan database open: Restore refuses, saying why, before it closes
// the plan, and the file stays the one that copy has open. Once that copy has gone, it restores.
TEST_F(MainWindowCommandsTest, RestoreRefusesWhileAnotherCopyHasTheDatabaseOpen) {
    OpenSavedPlan();
    MarkPlanner();
    gPlanSaved = false;
    const QString backup = CopyOfPlanDatabase(QStringLiteral("backup.mdb"));
    BackupComponent::SetFileChooser([backup](int16_t, const QString&) { return backup; });
    QProcess other;
    other.start(QStringLiteral(TORVANE_HOLD_PLAN_DATABASE), {gDatabasePath, core::DatabasePassword()});
    ASSERT_TRUE(other.waitForReadyRead(10000)) << other.readAllStandardError().toStdString();
    ASSERT_EQ(other.readLine(), QByteArray("open\n"));
    const auto before = rt::db::Database::IdentityOf(gDatabasePath);

    boxes.DefaultReply = Answer::Yes;
    Click("mnuRestore");
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_TRUE(boxes.Calls[0].prompt.contains("open in another copy"))
        << boxes.Calls[0].prompt.toStdString();
    EXPECT_EQ(boxes.Calls[0].title, "Restore");
    EXPECT_EQ(rt::db::Database::IdentityOf(gDatabasePath), before);
    EXPECT_TRUE(PlannerKept());
    EXPECT_TRUE(planWindow.loaded);

    other.closeWriteChannel();
    ASSERT_TRUE(other.waitForFinished(10000));
    boxes.Calls.clear();
    boxes.Script(Answer::Yes); // restore this backup
    boxes.Script(Answer::No);  // save the plan
    Click("mnuRestore");
    EXPECT_EQ(Questions().value(2), "The plan database was restored from\n" + backup);
    EXPECT_NE(rt::db::Database::IdentityOf(gDatabasePath), before);
}

// Another copy restored a backup under the plan: the file at the plan's path is another file, whose plan
// of the same number is another client. No save writes into it, before or after the connection is made
// again (Tools, Backup): the box says the file was replaced, and the plan goes in only as a new plan.
TEST_F(MainWindowCommandsTest, APlanWhoseFileWasReplacedIsNeverWrittenIntoTheNewFile) {
    OpenSavedPlan();
    const int32_t id = gPlanner->Customer().ID();
    const QString password = core::DatabasePassword();
    const auto employerOf = [&](int32_t plan) {
        auto db = rt::db::Database::Open(gDatabasePath, password);
        auto rs = db->OpenRecordset(QStringLiteral("SELECT cuName FROM tblCustomer WHERE CuID = ?"),
                                    rt::db::RecordsetType::Snapshot, {plan});
        return rs->AtEOF() ? QString() : rs->Fields(QStringLiteral("cuName")).AsString();
    };
    const QString restored = gDatabasePath + QStringLiteral(".restored");
    ASSERT_TRUE(QFile::copy(gDatabasePath, restored));
    {
        auto db = rt::db::Database::Open(restored, password);
        db->Execute(QStringLiteral("UPDATE tblCustomer SET cuName = 'Other Client' WHERE CuID = ?"), {id});
    }
    rt::db::Database::ReleaseFile(restored);
    std::filesystem::rename(QFile::encodeName(restored).toStdString(),
                            QFile::encodeName(gDatabasePath).toStdString());

    gPlanner->Customer().setCustomerName(QStringLiteral("Edited Ltd"));
    gPlanSaved = false;
    for (const bool reconnected : {false, true}) {
        SCOPED_TRACE(reconnected ? "after Tools, Backup" : "first save");
        if (reconnected)
            Click("mnuBackup");
        boxes.Calls.clear();
        boxes.Script(Answer::No); // not as a new plan
        EXPECT_FALSE(gPlanner->SaveEntirePlan());
        ASSERT_EQ(boxes.Calls.size(), 1u) << Questions().join("; ").toStdString();
        EXPECT_TRUE(boxes.Calls[0].prompt.contains("was replaced")) << boxes.Calls[0].prompt.toStdString();
        EXPECT_EQ(rt::ui::DefaultAnswer(boxes.Calls[0]), Answer::No);
        EXPECT_EQ(employerOf(id), "Other Client");
        EXPECT_EQ(gPlanner->Customer().ID(), id);
        EXPECT_FALSE(gPlanSaved);
    }
    // A save of the plan's header alone cannot become a new plan: refused, with the same reason.
    boxes.Calls.clear();
    EXPECT_FALSE(gPlanner->SaveCustomerData());
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_TRUE(boxes.Calls[0].prompt.contains("was replaced"));
    EXPECT_EQ(employerOf(id), "Other Client");

    boxes.Calls.clear();
    boxes.Script(Answer::Yes);
    // The restored file holds the plan's reference too: another is taken only with the user's word.
    boxes.Script(Answer::Yes);
    const QString ref = gPlanner->Customer().CustomerRef();
    EXPECT_TRUE(gPlanner->SaveEntirePlan());
    ASSERT_EQ(boxes.Calls.size(), 2u);
    EXPECT_TRUE(
        boxes.Calls[1].prompt.startsWith("The reference " + ref + " is already used by another plan."))
        << boxes.Calls[1].prompt.toStdString();
    const int32_t newId = gPlanner->Customer().ID();
    EXPECT_NE(newId, id);
    EXPECT_EQ(employerOf(newId), "Edited Ltd");
    EXPECT_EQ(employerOf(id), "Other Client");
    // From now on the plan is the new file's own: a save goes in without a question.
    boxes.Calls.clear();
    EXPECT_TRUE(gPlanner->SaveEntirePlan());
    EXPECT_TRUE(boxes.Calls.empty()) << Questions().join("; ").toStdString();
}

} // namespace
} // namespace uitest

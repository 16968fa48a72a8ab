#include "tests/ui/main/MainWindowFixture.h"

#include "core/Globals.h"
#include "model/clsCustomer.h"
#include "model/clsSystemAssumptions.h"
#include "model/clsTVN.h"
#include "runtime/error/RuntimeError.h"
#include "ui/outside/BackupComponent.h"

#include <QFile>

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

TEST_F(MainWindowCommandsTest, CloseWithNoPlanWindowShownStillClosesThePlan) {
    planWindow.loaded = planWindow.visible = false;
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
    boxes.Script(Answer::Cancel);
    Click("mnuRestore");
    EXPECT_EQ(Questions(), QStringList({"Save Changes to Company Car Plan?"}));
    EXPECT_EQ(log, QStringList({"backup component mode 1"}));
    EXPECT_TRUE(PlannerKept());
    EXPECT_TRUE(planWindow.loaded);

    log.clear();
    boxes.Calls.clear();
    boxes.Script(Answer::No);
    Click("mnuRestore");
    EXPECT_EQ(log, QStringList({"backup component mode 1", "plan window unload"}));
    EXPECT_EQ(Questions().value(1), "The plan database was restored from\n" + backup);
    EXPECT_FALSE(PlannerKept());
    EXPECT_TRUE(gPlanSaved);
    EXPECT_FALSE(Action("mnuSave").isEnabled());
    ASSERT_NE(gPlanner->PlanDatabase, nullptr);
}

} // namespace
} // namespace uitest

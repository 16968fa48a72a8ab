// The program's real windows never lose, cut or misfile a saved plan: every way of letting a plan go asks
// the save question, every edit that changes a stored value counts, texts are stored whole, a plan is
// written only into its own database, and firm-wide figures are not reset by a new plan. Driven through
// the main window's menus and toolbar, the open dialog's list and the plan window's boxes; message boxes
// are answered by the recording service and modal dialogs by a script acting in them.

#include "runtime/error/RuntimeError.h"
#include "tests/ui/PlanKeepingFixture.h"
#include "ui/plan/PlanMainWindowPort.h"

namespace uitest {
namespace {

// Every way of letting an edited plan go asks the one save question first, and Cancel there keeps
// everything: the plan, its window, its edits, the database in use and the main window.
TEST_F(PlanKeepingTest, CancelAtTheSaveQuestionKeepsTheEditedPlanWhateverAskedIt) {
    const int planId =
        StorePlan(QStringLiteral("Acme Ltd"), QStringLiteral("AC-1"), QStringLiteral("Jo Bloggs"));
    const int otherId =
        StorePlan(QStringLiteral("Bravo Ltd"), QStringLiteral("BR-1"), QStringLiteral("Sam Stone"));
    const QString database = gDatabasePath;
    chosenFile = CopyOfPlanDatabase(QStringLiteral("backup.mdb")); // what Restore would be given
    struct Way {
        const char* name;
        std::function<void(PlanKeepingTest&)> go;
        bool confirmsFirst = false; // asks whether to go on, answered Yes, before the save question
    };
    const Way ways[] = {
        {"File, Open", [](PlanKeepingTest& t) { t.Menu("mnuOpen"); }},
        {"a pick in the open dialog left up",
         [otherId](PlanKeepingTest& t) {
             // The dialog stays up beside the plan window: the program shows it modeless.
             t.main->GetPorts().OpenFiles->SelectExistingTab();
             t.main->GetPorts().OpenFiles->ShowModeless();
             t.PickInOpenDialog(otherId);
         }},
        {"File, Exit", [](PlanKeepingTest& t) { t.Menu("mnuExit"); }},
        {"the main window's close box", [](PlanKeepingTest& t) { t.main->close(); }},
        {"Tools, Database Setting", [](PlanKeepingTest& t) { t.Menu("mnuDatabase"); }},
        {"Tools, Restore",
         [](PlanKeepingTest& t) {
             t.AnswerFirst(Answer::Yes);
             t.Menu("mnuRestore");
         },
         true},
    };
    locationDialog.paths = {CopyOfPlanDatabase(QStringLiteral("other.mdb"))};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        OpenPlan(planId);
        ASSERT_TRUE(PlanWindowShown());
        Type(PlanWindow().txtEmployeesName, QStringLiteral("Jo Edited"));
        ASSERT_FALSE(gPlanSaved);
        boxes.Calls.clear();
        boxes.Script(Answer::Cancel);
        way.go(*this);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QStringList prompts = Prompts();
        if (way.confirmsFirst && !prompts.isEmpty())
            prompts.removeFirst();
        EXPECT_EQ(prompts, QStringList{kSaveQuestion});
        EXPECT_TRUE(main && main->isVisible());
        ASSERT_TRUE(PlanWindowShown());
        EXPECT_EQ(PlanWindow().txtEmployeesName->text(), QStringLiteral("Jo Edited"));
        EXPECT_EQ(gPlanner->Customer().ID(), planId);
        EXPECT_EQ(gPlanner->Customer().EmployeeName(), QStringLiteral("Jo Edited"));
        EXPECT_FALSE(gPlanSaved);
        EXPECT_TRUE(Enabled("mnuSave"));
        EXPECT_EQ(locationDialog.shown, 0);
        EXPECT_EQ(gDatabasePath, database);
        EXPECT_EQ(Header(planId)[QStringLiteral("EmName")].toString(), QStringLiteral("Jo Bloggs"));

        // The user closes the plan unsaved before the next way.
        if (frmOpenFiles* dialog = OpenDialog())
            dialog->close();
        boxes.Script(Answer::No);
        Menu("mnuClose");
        ASSERT_FALSE(PlanWindowShown());
        ASSERT_TRUE(gPlanSaved);
    }
}

// Exit: the save question before the backup question. Yes saves through the name dialog; No drops the
// edits, but a Cancel at the backup question still keeps them unsaved.
TEST_F(PlanKeepingTest, ExitAsksToSaveBeforeTheBackupQuestion) {
    const int planId =
        StorePlan(QStringLiteral("Acme Ltd"), QStringLiteral("AC-1"), QStringLiteral("Jo Bloggs"));
    OpenPlan(planId);
    Type(PlanWindow().txtEmployeesName, QStringLiteral("Jo Edited"));
    boxes.Calls.clear();
    boxes.Script(Answer::No);     // save?
    boxes.Script(Answer::Cancel); // backup?
    Menu("mnuExit");
    EXPECT_EQ(Prompts(), (QStringList{kSaveQuestion, kBackupQuestion}));
    EXPECT_TRUE(main->isVisible());
    ASSERT_TRUE(PlanWindowShown());
    EXPECT_FALSE(gPlanSaved);

    boxes.Calls.clear();
    boxes.Script(Answer::Yes); // save?
    ExpectSaveDialog();
    boxes.Script(Answer::No); // backup?
    Menu("mnuExit");
    EXPECT_EQ(Prompts(), (QStringList{kSaveQuestion, kBackupQuestion}));
    EXPECT_TRUE(script.empty());
    EXPECT_FALSE(main->isVisible());
    EXPECT_EQ(Header(planId)[QStringLiteral("EmName")].toString(), QStringLiteral("Jo Edited"));
}

// A failure while the plan window is made for a plan picked in the open dialog is the plan window's: its
// box names the window, no half-made one is kept, and the next pick opens the plan.
TEST_F(PlanKeepingTest, AFailureWhileThePlanWindowLoadsIsNamedForIt) {
    const int planId =
        StorePlan(QStringLiteral("Acme Ltd"), QStringLiteral("AC-1"), QStringLiteral("Jo Bloggs"));
    struct FailingMainWindow : ui::PlanMainWindowPort {
        void SetSaveReplicateEnabled(bool) override {
            rt::Raise(rt::errInvalidProcedureCall, QStringLiteral("Menu gone"));
        }
        void SetDeleteEnabled(bool) override {}
        void SetCloseEnabled(bool) override {}
        QMdiArea* PlanArea() override { return nullptr; }
    } failing;
    ui::SetPlanMainWindowPort(&failing);
    boxes.Calls.clear();
    OpenPlan(planId);
    EXPECT_EQ(Prompts(), QStringList{QStringLiteral("An error occurred on the vehicle form 5 Menu gone")});
    EXPECT_EQ(frmVehicle::Existing(), nullptr);

    app::InstallProgramWindows(); // the main window's port again
    boxes.Calls.clear();
    if (!OpenDialog())
        Menu("mnuOpen");
    PickInOpenDialog(planId);
    EXPECT_TRUE(Prompts().isEmpty());
    ASSERT_TRUE(PlanWindowShown());
    EXPECT_EQ(PlanWindow().txtEmployeesName->text(), QStringLiteral("Jo Bloggs"));
}

// A plan whose stored row cannot be read whole (a rate that is no number, as another program may leave it)
// fails part-way through its load in the open dialog: its box is shown, no plan window opens, the dialog
// stays for another choice, and a save of the plan in hand, as File, Save or the save question would make,
// writes nothing over the stored plan.
TEST_F(PlanKeepingTest, APlanThatFailsToLoadIsNeverOpenedNorSavedOverTheStoredOne) {
    const int planId =
        StorePlan(QStringLiteral("Acme Ltd"), QStringLiteral("AC-1"), QStringLiteral("Jo Bloggs"));
    Db()->Execute("UPDATE tblCustomer SET cuDepreciationRate = 'no rate' WHERE CuID = ?", {planId});
    const QVariantMap header = Header(planId);
    const QVariantMap terms = Terms(planId);
    boxes.Calls.clear();
    OpenPlan(planId);
    EXPECT_EQ(Prompts().size(), 1) << Prompts().join("\n").toStdString();
    EXPECT_FALSE(PlanWindowShown());
    EXPECT_NE(OpenDialog(), nullptr);
    EXPECT_FALSE(Enabled("mnuSave"));

    gPlanner->SaveEntirePlan();
    for (const auto& [stored, now] : {std::pair{header, Header(planId)}, std::pair{terms, Terms(planId)}})
        for (auto column = stored.cbegin(); column != stored.cend(); ++column)
            EXPECT_EQ(now[column.key()].toString().toStdString(), column.value().toString().toStdString())
                << column.key().toStdString();
}

// A stored plan whose header reads whole but whose window cannot be filled (a value in its terms or prices
// row that the load cannot read, or one a box's own rule refuses) is not opened either: its failure is told
// once, no plan window is left holding the half-filled plan, the open dialog stays for another choice, and
// a save of the plan in hand writes nothing over the stored plan.
TEST_F(PlanKeepingTest, APlanWhoseWindowFailsToFillIsNeverOpenedNorSavedOverTheStoredOne) {
    struct Point {
        const char* what;
        const char* update; // what the stored file holds, set on the plan's row
    };
    const Point points[] = {
        {"the terms row", "UPDATE tblCustomerAssumptions SET caMPG = 'no figure' WHERE CuID = ?"},
        {"the prices row", "UPDATE tblAccessories SET ListPrice = 'no price' WHERE CuID = ?"},
        // Read whole, but beyond what the CO2 box's own rule works with.
        {"a box's rule", "UPDATE tblCustomerAssumptions SET caCO2 = 70000 WHERE CuID = ?"},
    };
    for (const Point& point : points) {
        SCOPED_TRACE(point.what);
        const int planId = StorePlan(QStringLiteral("Acme Ltd"), QString::fromLatin1(point.what),
                                     QStringLiteral("Jo Bloggs"));
        Db()->Execute(QString::fromLatin1(point.update), {planId});
        const QVariantMap stored[] = {Header(planId), Terms(planId), Prices(planId)};
        boxes.Calls.clear();
        OpenPlan(planId);
        EXPECT_EQ(Prompts().size(), 1) << Prompts().join("\n").toStdString();
        EXPECT_EQ(frmVehicle::Existing(), nullptr);
        EXPECT_NE(OpenDialog(), nullptr);
        EXPECT_FALSE(Enabled("mnuSave"));
        EXPECT_FALSE(Enabled("mnuReplicate"));
        EXPECT_NE(gPlanner->Customer().ID(), planId);

        gPlanner->SaveEntirePlan();
        const QVariantMap now[] = {Header(planId), Terms(planId), Prices(planId)};
        for (size_t row = 0; row < std::size(stored); ++row)
            for (auto column = stored[row].cbegin(); column != stored[row].cend(); ++column)
                EXPECT_EQ(now[row][column.key()].toString().toStdString(),
                          column.value().toString().toStdString())
                    << column.key().toStdString();

        if (frmOpenFiles* dialog = OpenDialog())
            dialog->close();
        gPlanSaved = true;
        if (Enabled("mnuClose"))
            Menu("mnuClose");
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A plan chosen in the open dialog replaces an edited one only once the question is answered: No opens
// the chosen plan with the edits dropped, Yes saves them first.
TEST_F(PlanKeepingTest, APickInTheOpenDialogSavesOrDropsTheEditsAsAnswered) {
    const int otherId =
        StorePlan(QStringLiteral("Bravo Ltd"), QStringLiteral("BR-1"), QStringLiteral("Sam Stone"));
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::Yes ? "Yes" : "No");
        // The open dialog is left up while a new plan is made and typed into.
        Menu("mnuOpen");
        ASSERT_NE(OpenDialog(), nullptr);
        NewPlan();
        ASSERT_TRUE(PlanWindowShown());
        const int newId = gPlanner->Customer().ID();
        ASSERT_NE(newId, 0);
        Type(PlanWindow().txtEmployeesName, QStringLiteral("Typed In"));
        boxes.Calls.clear();
        boxes.Script(answer);
        if (answer == Answer::Yes)
            ExpectSaveDialog();
        PickInOpenDialog(otherId);

        EXPECT_EQ(Prompts(), QStringList{kSaveQuestion});
        EXPECT_TRUE(script.empty());
        EXPECT_EQ(gPlanner->Customer().ID(), otherId);
        EXPECT_EQ(PlanWindow().txtEmployeesName->text(), QStringLiteral("Sam Stone"));
        EXPECT_EQ(Header(newId)[QStringLiteral("EmName")].toString() == QStringLiteral("Typed In"),
                  answer == Answer::Yes);
        EXPECT_TRUE(gPlanSaved);
        Menu("mnuClose");
    }
}

// "New Plan" in the open dialog left up beside an edited saved plan starts a plan of its own, as File, New
// does: after No at the save question, neither the dropped edits nor the new plan's entries reach the
// saved plan, and the new plan is stored under a number of its own.
TEST_F(PlanKeepingTest, NewPlanFromTheOpenDialogNeverWritesOverTheSavedPlan) {
    const int planId =
        StorePlan(QStringLiteral("Acme Ltd"), QStringLiteral("AC-1"), QStringLiteral("Jo Bloggs"));
    const QVariantMap before = Header(planId);
    OpenPlan(planId);
    Type(PlanWindow().txtEmployeesName, QStringLiteral("Jo Edited"));
    main->GetPorts().OpenFiles->ShowModeless();
    frmOpenFiles* dialog = OpenDialog();
    ASSERT_NE(dialog, nullptr);
    ClickTab(*dialog->findChild<QTabBar*>(), 1);
    auto& list = *dialog->findChild<PlanListView*>();
    ASSERT_EQ(References(list), QStringList{QStringLiteral("New Plan")});
    boxes.Calls.clear();
    boxes.Script(Answer::No);
    script.push_back(
        {QStringLiteral("frmCustomerDetails"), [](QDialog& d) { Click(Child<QPushButton>(d, "cmdOK")); }});
    DoubleClickRow(list, 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(Prompts(), QStringList{kSaveQuestion});
    EXPECT_TRUE(script.empty());
    EXPECT_EQ(OpenDialog(), nullptr);
    ASSERT_TRUE(PlanWindowShown());
    const int newId = gPlanner->Customer().ID();
    EXPECT_NE(newId, 0);
    EXPECT_NE(newId, planId);
    EXPECT_EQ(PlanWindow().txtEmployeesName->text(), QStringLiteral("Employee"));
    Type(PlanWindow().txtEmployeesName, QStringLiteral("New Person"));
    Type(PlanWindow().txtEmployersRef, QStringLiteral("NP-1"));
    ExpectSaveDialog();
    Menu("mnuSave");
    EXPECT_TRUE(script.empty());
    EXPECT_EQ(gPlanner->Customer().ID(), newId);

    const QVariantMap after = Header(planId);
    for (const char* column : {"cuName", "cuRef", "EmName", "CuModified"})
        EXPECT_EQ(after[QString::fromLatin1(column)].toString().toStdString(),
                  before[QString::fromLatin1(column)].toString().toStdString())
            << column;
    EXPECT_EQ(after[QStringLiteral("EmName")].toString(), QStringLiteral("Jo Bloggs"));
    EXPECT_EQ(Header(newId)[QStringLiteral("EmName")].toString(), QStringLiteral("New Person"));
    EXPECT_EQ(Header(newId)[QStringLiteral("cuRef")].toString(), QStringLiteral("NP-1"));
}

// A saved plan picked in the open dialog after No at the save question comes whole from the file: the
// dropped edits of the plan in hand, its firm-wide fuel price among them, reach nothing on a later save.
TEST_F(PlanKeepingTest, APlanPickedAfterNoCarriesNoneOfTheDroppedEdits) {
    const int planId =
        StorePlan(QStringLiteral("Acme Ltd"), QStringLiteral("AC-1"), QStringLiteral("Jo Bloggs"));
    const int otherId =
        StorePlan(QStringLiteral("Bravo Ltd"), QStringLiteral("BR-1"), QStringLiteral("Sam Stone"));
    gPlanner->Assumptions().setPetrol(1.255f);
    ASSERT_TRUE(gPlanner->SaveUserAssumptions());
    OpenPlan(planId);
    frmVehicle& w = PlanWindow();
    Type(w.txtEmployeesName, QStringLiteral("Jo Edited"));
    w.SSTab1->setCurrentIndex(pwtUser);
    Type(w.txtPriceOfPetrol, QStringLiteral("140"));
    plantest::Leave(w.txtPriceOfPetrol);
    ASSERT_NEAR(gPlanner->Assumptions().Petrol(), 1.40, 1e-6);
    main->GetPorts().OpenFiles->SelectExistingTab();
    main->GetPorts().OpenFiles->ShowModeless();
    boxes.Calls.clear();
    boxes.Script(Answer::No);
    PickInOpenDialog(otherId);
    EXPECT_EQ(Prompts(), QStringList{kSaveQuestion});
    ASSERT_TRUE(PlanWindowShown());
    EXPECT_EQ(gPlanner->Customer().ID(), otherId);
    EXPECT_NEAR(gPlanner->Assumptions().Petrol(), 1.255, 1e-6);
    EXPECT_EQ(PlanWindow().txtPriceOfPetrol->text(), QStringLiteral("125.50"));

    Type(PlanWindow().txtEmployeesName, QStringLiteral("Sam Edited"));
    ExpectSaveDialog();
    Menu("mnuSave");
    EXPECT_TRUE(script.empty());
    const QVariantMap rates =
        modeltest::RowOf(*Db(), QStringLiteral("SELECT * FROM tblAssumptions WHERE assID = 1"));
    EXPECT_NEAR(rates[QStringLiteral("assPetrolPrice")].toDouble(), 1.255, 1e-6);
    EXPECT_EQ(Header(planId)[QStringLiteral("EmName")].toString(), QStringLiteral("Jo Bloggs"));
    EXPECT_EQ(Header(otherId)[QStringLiteral("EmName")].toString(), QStringLiteral("Sam Edited"));
    EXPECT_EQ(Header(otherId)[QStringLiteral("cuName")].toString(), QStringLiteral("Bravo Ltd"));
}

// With plan 1 of database A open and edited, the location moves to B (plan 1 there is another client's),
// a backup is taken and the plan saved: the plan was closed (after its question) before the move, so
// nothing of A's plan reaches B, and A keeps its own plan.
TEST_F(PlanKeepingTest, AMoveToAnotherDatabaseClosesThePlanFirstAndWritesNothingThere) {
    const QString a = gDatabasePath;
    const int planId =
        StorePlan(QStringLiteral("Acme Ltd"), QStringLiteral("AC-1"), QStringLiteral("Jo Bloggs"));
    const QString b = CopyOfPlanDatabase(QStringLiteral("b.mdb"));
    gDatabasePath = b;
    ASSERT_EQ(StorePlan(QStringLiteral("Bravo Ltd"), QStringLiteral("BR-1"), QStringLiteral("Sam Stone")),
              planId);
    gDatabasePath = a;
    NewPlanner();

    OpenPlan(planId);
    Type(PlanWindow().txtEmployeesName, QStringLiteral("Jo Edited"));
    // The open dialog, left up, lists A's plans.
    main->GetPorts().OpenFiles->SelectExistingTab();
    main->GetPorts().OpenFiles->ShowModeless();
    ASSERT_NE(OpenDialog(), nullptr);
    boxes.Calls.clear();
    boxes.Script(Answer::No);
    locationDialog.paths = {b};
    Menu("mnuDatabase");
    EXPECT_EQ(Prompts(), QStringList{kSaveQuestion});
    EXPECT_EQ(locationDialog.shown, 1);
    EXPECT_EQ(gDatabasePath, b);
    EXPECT_FALSE(PlanWindowShown());
    EXPECT_EQ(OpenDialog(), nullptr) << "a list of A's plans stayed up";
    EXPECT_EQ(gPlanner->Customer().ID(), 0);
    EXPECT_TRUE(rt::db::Database::SameFile(gPlanner->DatabaseFile(), b));
    for (const char* command : {"mnuSave", "mnuReplicate", "tlbTop_Save", "tlbTop_Replicate"})
        EXPECT_FALSE(Enabled(command)) << command;

    // A backup reopens the connection; whatever is saved now goes into B as B's own.
    chosenFile = dir.filePath(QStringLiteral("b backup.mdb"));
    Menu("mnuBackup");
    ASSERT_TRUE(QFileInfo::exists(chosenFile));
    OpenPlan(planId);
    EXPECT_EQ(PlanWindow().txtEmployeesName->text(), QStringLiteral("Sam Stone"));
    EXPECT_EQ(PlanWindow().cmbEmployersName->currentText(), QStringLiteral("Bravo Ltd"));
    Type(PlanWindow().txtEmployeesName, QStringLiteral("Sam Edited"));
    ExpectSaveDialog();
    Menu("mnuSave");
    EXPECT_TRUE(script.empty());
    EXPECT_EQ(Header(planId)[QStringLiteral("cuName")].toString(), QStringLiteral("Bravo Ltd"));
    EXPECT_EQ(Header(planId)[QStringLiteral("EmName")].toString(), QStringLiteral("Sam Edited"));
    gDatabasePath = a;
    EXPECT_EQ(Header(planId)[QStringLiteral("cuName")].toString(), QStringLiteral("Acme Ltd"));
    EXPECT_EQ(Header(planId)[QStringLiteral("EmName")].toString(), QStringLiteral("Jo Bloggs"));
    gDatabasePath = b;
}

// An open dialog whose list came from another database than the one now in use opens nothing from it:
// its list is made again from the database in use.
TEST_F(PlanKeepingTest, TheOpenDialogNeverOpensAPlanListedFromAnotherDatabase) {
    const int planId =
        StorePlan(QStringLiteral("Acme Ltd"), QStringLiteral("AC-1"), QStringLiteral("Jo Bloggs"));
    const QString b = CopyOfPlanDatabase(QStringLiteral("b.mdb"));
    Menu("mnuOpen");
    ASSERT_NE(OpenDialog(), nullptr);
    // The location changed behind the dialog's back (the setting, not through the menu).
    gDatabasePath = b;
    NewPlanner();
    PickInOpenDialog(planId);
    EXPECT_FALSE(PlanWindowShown());
    EXPECT_EQ(gPlanner->Customer().ID(), 0);
    ASSERT_NE(OpenDialog(), nullptr);
    EXPECT_EQ(OpenDialog()->findChild<PlanListView*>()->Count(), 0) << "B holds no plans";
}

// Restore asks for the file first: a cancelled choice leaves the open plan, its window and its edits
// alone, with no question.
TEST_F(PlanKeepingTest, CancellingRestoresFileChoiceKeepsTheOpenPlan) {
    const int planId =
        StorePlan(QStringLiteral("Acme Ltd"), QStringLiteral("AC-1"), QStringLiteral("Jo Bloggs"));
    OpenPlan(planId);
    Type(PlanWindow().txtEmployeesName, QStringLiteral("Jo Edited"));
    boxes.Calls.clear();
    chosenFile.clear();
    Menu("mnuRestore");
    EXPECT_EQ(chooserModes, QList<int>{BackupComponent::Restore});
    EXPECT_TRUE(boxes.Calls.empty());
    ASSERT_TRUE(PlanWindowShown());
    EXPECT_EQ(gPlanner->Customer().ID(), planId);
    EXPECT_EQ(PlanWindow().txtEmployeesName->text(), QStringLiteral("Jo Edited"));
    EXPECT_FALSE(gPlanSaved);
    EXPECT_TRUE(Enabled("mnuSave"));
}

// A backup made by an earlier release (its tables lack the columns added since) is brought up to date
// when restored, as at start-up: a new plan saves into it at once.
TEST_F(PlanKeepingTest, ARestoredOlderBackupIsUpgradedBeforeUse) {
    test_support::PlanDbFixture older(QStringLiteral("older.mdb"));
    older.DropColumns(QStringLiteral("tblCustomerAssumptions"),
                      {"caCHSelected", "caPCPSelected", "caEuroIV"});
    older.DropColumns(QStringLiteral("tblAccessories"), {"AutoCalcNBV", "NBVEee", "AutoCalcExistingWDV"});
    rt::db::Database::ReleaseFile(older.Path());
    chosenFile = older.Path();
    boxes.Calls.clear();
    boxes.Script(Answer::Yes);
    Menu("mnuRestore");
    ASSERT_EQ(Prompts().value(1), QStringLiteral("The plan database was restored from\n") + older.Path());

    NewPlan();
    ASSERT_TRUE(PlanWindowShown());
    Type(PlanWindow().txtEmployeesName, QStringLiteral("After Restore"));
    boxes.Calls.clear();
    ExpectSaveDialog();
    Menu("mnuSave");
    EXPECT_TRUE(ErrorReports().isEmpty()) << ErrorReports().join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join(QStringLiteral("; ")).toStdString();
    const int id = gPlanner->Customer().ID();
    EXPECT_EQ(Header(id)[QStringLiteral("EmName")].toString(), QStringLiteral("After Restore"));
    EXPECT_TRUE(Terms(id).contains(QStringLiteral("caCHSelected")));
    EXPECT_TRUE(gPlanSaved);
}

} // namespace
} // namespace uitest

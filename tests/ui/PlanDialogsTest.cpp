// The open or new plan dialog, the delete dialog, the new plan confirmation and the plan name dialog,
// driven as a user drives them.

#include "tests/ui/PlanDialogsFixture.h"

#include "core/Globals.h"
#include "model/clsCustomer.h"
#include "model/clsSystemAssumptions.h"
#include "model/clsTVN.h"
#include "runtime/db/Database.h"
#include "tests/support/RawDatabase.h"
#include "ui/main/PlanDialogPorts.h"
#include "ui/main/PlanListView.h"
#include "ui/main/frmCustomerDetails.h"
#include "ui/main/frmDeleteplan.h"
#include "ui/main/frmMain.h"
#include "ui/main/frmOpenFiles.h"
#include "ui/main/frmSavePlanName.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTabBar>
#include <QTest>
#include <QTreeView>

using rt::ui::Answer;
using rt::ui::Buttons;
using rt::ui::Icon;

namespace uitest {
namespace {

PlanListView& List(QWidget& dialog) {
    return *dialog.findChild<PlanListView*>(QStringLiteral("lvwOpen"));
}
void Type(QWidget& box, const QString& text) {
    if (auto* combo = qobject_cast<QComboBox*>(&box))
        combo->lineEdit()->clear();
    else
        static_cast<QLineEdit&>(box).clear();
    QTest::keyClicks(&box, text);
}

// ---- Open or new plan dialog ----

// A main window whose new-plan question is the fixture's fake: "New Plan" starts through it.
struct MainAskingForNewPlans {
    explicit MainAskingForNewPlans(FakeConfirmation& fake) : asked(fake) {
        frmMain::Ports ports;
        ports.CustomerDetails = &asked;
        main.SetPorts(ports);
    }
    struct Confirmation : CustomerDetailsDialogPort {
        explicit Confirmation(FakeConfirmation& fake) : fake(fake) {}
        void Start(int32_t mode) override { fake.Start(mode); }
        void ShowModal() override { fake.ShowModal(); }
        FakeConfirmation& fake;
    } asked;
    frmMain main;
};

using OpenFilesTest = SelfClosingDialogFixture<frmOpenFiles>;

TEST_F(OpenFilesTest, TheTabsShowNewPlanSavedPlansAndRecentPlans) {
    AddPlan("A", "Acme", "Ann", QDate(2023, 1, 5), QDate(2024, 1, 1));
    AddPlan("B", "Bell", "Bo", QDate(2023, 2, 5));
    AddPlan("C", "Cole", "Cy", QDate(2023, 3, 5), QDate(2023, 12, 1));
    AddPlan("D", "Dunn", "Di", QDate(2023, 4, 5), QDate(2024, 2, 1));
    frmOpenFiles& open = Open();
    Shot(open, QStringLiteral("frmOpenFiles-new"));

    EXPECT_EQ(open.windowTitle(), QStringLiteral("New Company Car Plan"));
    EXPECT_EQ(Tabs().currentIndex(), 0);
    EXPECT_EQ(List(open).CurrentView(), PlanListView::View::LargeIcon);
    EXPECT_EQ(References(List(open)), QStringList{"New Plan"});
    EXPECT_TRUE(List(open).Key(0).isEmpty());

    const struct {
        int tab;
        const char* caption;
        QStringList order;
    } rows[] = {
        {2, "Open Saved Company Car Plan", {"D", "C", "B", "A"}},
        {3, "Open Most Recent Company Car Plan", {"D", "A", "C", "B"}}, // never saved last
        {1, "New Company Car Plan", {"New Plan"}},
    };
    for (const auto& r : rows) {
        ClickTab(Tabs(), r.tab);
        EXPECT_EQ(open.windowTitle(), QString::fromLatin1(r.caption)) << "tab " << r.tab;
        EXPECT_EQ(References(List(open)), r.order) << "tab " << r.tab;
        if (r.tab == 2)
            Shot(open, QStringLiteral("frmOpenFiles-existing"));
    }
    EXPECT_TRUE(boxes.Calls.empty());
}

TEST_F(OpenFilesTest, DateHeadersReloadWhileTheTabStays) {
    AddPlan("A", "Zed", "Ann", QDate(2023, 1, 5), QDate(2024, 1, 1));
    AddPlan("B", "Bell", "Bo", QDate(2023, 2, 5), QDate(2023, 6, 1));
    frmOpenFiles& open = Open();
    open.SelectTab(2);
    ClickHeader(List(open), 4);
    EXPECT_EQ(open.windowTitle(), QStringLiteral("Open Most Recent Company Car Plan"));
    EXPECT_EQ(References(List(open)), (QStringList{"A", "B"}));
    EXPECT_EQ(Tabs().currentIndex(), 1);
    ClickHeader(List(open), 5);
    EXPECT_EQ(open.windowTitle(), QStringLiteral("Open Saved Company Car Plan"));
    EXPECT_EQ(References(List(open)), (QStringList{"B", "A"}));
}

TEST_F(OpenFilesTest, ChoosingASavedPlanLoadsItAndStartsThePlanWindow) {
    AddPlan("A", "Acme", "Ann", QDate(2023, 1, 5));
    const int b = AddPlan("B", "Bell", "Bo", QDate(2023, 2, 5));
    frmOpenFiles& open = Open();
    open.SelectTab(2);
    DoubleClickRow(List(open), 0);

    EXPECT_EQ(gPlanner->Customer().ID(), b);
    EXPECT_EQ(gPlanner->Customer().CustomerName(), QStringLiteral("Bell"));
    EXPECT_TRUE(Closed());
    EXPECT_EQ(entryWindow.calls, (QStringList{"Start(1)", "Show"}));
    EXPECT_TRUE(confirmation.calls.isEmpty());
}

// A plan another user deleted after the list was read, chosen by a double-click or by Enter: a plain box
// says so, nothing opens, and the dialog lists the plans there are now.
TEST_F(OpenFilesTest, APlanDeletedSinceTheListWasShownIsToldAndTheListShownAgain) {
    const struct {
        const char* how;
        void (*choose)(PlanListView& list, int row);
    } rows[] = {
        {"double-click", [](PlanListView& list, int row) { DoubleClickRow(list, row); }},
        {"Enter",
         [](PlanListView& list, int row) {
             ClickRow(list, row);
             QTest::keyClick(list.findChild<QTreeView*>(), Qt::Key_Return);
         }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.how);
        const int gone = AddPlan("A", "Acme", "Ann", QDate(2023, 1, 5));
        const int kept = AddPlan("B", "Bell", "Bo", QDate(2023, 2, 5));
        frmOpenFiles& open = Open();
        open.SelectTab(2);
        ASSERT_EQ(References(List(open)), (QStringList{"B", "A"}));
        Db()->Execute(QStringLiteral("DELETE FROM tblCustomer WHERE CuID = ?"), {gone});
        boxes.Calls.clear();
        r.choose(List(open), 1);

        ASSERT_EQ(boxes.Calls.size(), 1u);
        EXPECT_EQ(boxes.Calls[0].prompt, QStringLiteral("This plan was deleted since the list was shown. The "
                                                        "list now shows the plans as they are."));
        EXPECT_EQ(boxes.Calls[0].title, QStringLiteral("Torvane"));
        EXPECT_EQ(boxes.Calls[0].icon, Icon::Information);
        EXPECT_FALSE(Closed());
        EXPECT_TRUE(open.isVisible());
        EXPECT_EQ(References(List(open)), (QStringList{"B"}));
        EXPECT_TRUE(entryWindow.calls.isEmpty());
        EXPECT_EQ(gPlanner->Customer().ID(), 0);

        open.close();
        EXPECT_TRUE(Closed());
        Db()->Execute(QStringLiteral("DELETE FROM tblCustomer WHERE CuID = ?"), {kept});
    }
}

// "New Plan" starts the plan through the main window, on a fresh plan object with the allowance rate 18.
TEST_F(OpenFilesTest, NewPlanStartsAFreshPlanWithTheAllowanceRateAndAsksForConfirmation) {
    MainAskingForNewPlans main(confirmation);
    gPlanner->Assumptions().setCapitalAllowances(25);
    gPlanner->Customer().setID(42); // the plan in hand carries a saved plan's number
    frmOpenFiles& open = Open();
    DoubleClickRow(List(open), 0);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(gPlanner->Customer().ID(), 0);
    EXPECT_EQ(gPlanner->Assumptions().CapitalAllowances(), 18.0f);
    EXPECT_EQ(confirmation.calls, (QStringList{"Start(0)", "ShowModal"}));
    EXPECT_TRUE(entryWindow.calls.isEmpty());
}

// Enter or Space on the chosen item chooses it, as a double-click does: a new plan, or a saved one.
TEST_F(OpenFilesTest, EnterOrSpaceChoosesAsADoubleClickDoes) {
    MainAskingForNewPlans main(confirmation);
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        frmOpenFiles& open = Open();
        QAbstractItemView* icons = List(open).IconView();
        icons->setFocus();
        icons->setCurrentIndex(icons->model()->index(0, 0));
        QTest::keyClick(icons, key);
        EXPECT_TRUE(Closed());
        EXPECT_EQ(confirmation.calls, (QStringList{"Start(0)", "ShowModal"}));
        confirmation.calls.clear();
    }

    const int b = AddPlan("B", "Bell", "Bo", QDate(2023, 2, 5));
    frmOpenFiles& open = Open();
    open.SelectTab(2);
    QAbstractItemView* rows = List(open).ReportView();
    rows->setFocus();
    rows->setCurrentIndex(rows->model()->index(0, 0));
    QTest::keyClick(rows, Qt::Key_Enter);
    EXPECT_EQ(gPlanner->Customer().ID(), b);
    EXPECT_TRUE(Closed());
}

// Without touching the mouse: the dialog opens with the keyboard in its list, so Enter chooses "New Plan";
// on the Existing tab, Tab into the list and Enter opens the first plan listed.
TEST_F(OpenFilesTest, TheKeyboardAloneChoosesFromTheOpeningList) {
    MainAskingForNewPlans main(confirmation);
    frmOpenFiles& open = Open();
    QApplication::setActiveWindow(&open);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&open));
    ASSERT_EQ(QApplication::focusWidget(), List(open).IconView());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(confirmation.calls, (QStringList{"Start(0)", "ShowModal"}));

    const int b = AddPlan("B", "Bell", "Bo", QDate(2023, 2, 5));
    AddPlan("A", "Acme", "Ann", QDate(2023, 1, 5));
    frmOpenFiles& again = Open();
    QApplication::setActiveWindow(&again);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&again));
    again.SelectTab(2);
    Tabs().setFocus(Qt::OtherFocusReason);
    QTest::keyClick(&Tabs(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), List(again).ReportView());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(gPlanner->Customer().ID(), b);
    EXPECT_TRUE(Closed());
}

TEST_F(OpenFilesTest, AnEmptyListOrNoChoiceDoesNothing) {
    frmOpenFiles& open = Open();
    open.SelectTab(2);
    open.SelectionMade(); // empty list
    EXPECT_FALSE(Closed());
    EXPECT_TRUE(boxes.Calls.empty());
    dialog->close(); // the close box chooses nothing
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(entryWindow.calls.isEmpty());
    EXPECT_TRUE(confirmation.calls.isEmpty());
}

// ---- Delete plan dialog ----

class DeletePlanTest : public SelfClosingDialogFixture<frmDeleteplan> {
protected:
    void AddAssumptionsAndAccessories(int planId) {
        auto db = Db();
        for (const char* name : {"first", "second"})
            db->Execute(QStringLiteral("INSERT INTO tblCustomerAssumptions (CuID, caName) VALUES (?, ?)"),
                        {planId, QString::fromLatin1(name)});
        db->Execute(QStringLiteral("INSERT INTO tblAccessories (CuID) VALUES (?)"), {planId});
    }
    int RowOfRef(const QString& ref) { return static_cast<int>(References(List(*dialog)).indexOf(ref)); }
};

TEST_F(DeletePlanTest, YesDeletesThePlanWithEveryRowOfIt) {
    const int a = AddPlan("A", "Acme", "Ann", QDate(2023, 1, 5), QDate(2023, 2, 1));
    const int b = AddPlan("B", "Bell", "Bo", QDate(2023, 2, 5), QDate(2023, 3, 1));
    const int c = AddPlan("C", "Cole", "Cy", QDate(2023, 3, 5));
    AddAssumptionsAndAccessories(a);
    AddAssumptionsAndAccessories(b);
    frmDeleteplan& del = Open();
    Shot(del, QStringLiteral("frmDeleteplan"));
    EXPECT_EQ(References(List(del)), (QStringList{"A", "B", "C"}));

    ClickRow(List(del), RowOfRef("B"));
    boxes.Script(Answer::No);
    Click(Child<QPushButton>(del, "cmdOK"));
    EXPECT_EQ(CountRows("tblCustomer", b), 1);
    EXPECT_EQ(References(List(del)), (QStringList{"A", "B", "C"}));

    boxes.Script(Answer::Yes);
    Click(Child<QPushButton>(del, "cmdOK"));
    ASSERT_EQ(boxes.Calls.size(), 2u);
    EXPECT_EQ(boxes.Calls[1].prompt, QStringLiteral("Are you sure you want to delete plan reference B ?"));
    EXPECT_EQ(boxes.Calls[1].buttons, Buttons::YesNo);
    EXPECT_EQ(boxes.Calls[1].icon, Icon::Question);
    EXPECT_EQ(boxes.Calls[1].title, QStringLiteral("Confirm record Delete"));

    for (const char* table : {"tblCustomer", "tblCustomerAssumptions", "tblAccessories"})
        EXPECT_EQ(CountRows(QString::fromLatin1(table), b), 0) << table;
    for (int other : {a, c})
        EXPECT_EQ(CountRows("tblCustomer", other), 1);
    EXPECT_EQ(CountRows("tblCustomerAssumptions", a), 2);
    EXPECT_EQ(CountRows("tblAccessories", a), 1);
    EXPECT_EQ(References(List(del)), (QStringList{"A", "C"}));
    EXPECT_TRUE(del.isVisible());
}

// The question that destroys a plan defaults to No: Return alone on it deletes nothing.
TEST_F(DeletePlanTest, TheDeleteQuestionDefaultsToNo) {
    const int a = AddPlan("A", "Acme", "Ann", QDate(2023, 1, 5), QDate(2023, 2, 1));
    frmDeleteplan& del = Open();
    ClickRow(List(del), RowOfRef("A"));
    boxes.DefaultReply.reset(); // the box's own default button answers
    Click(Child<QPushButton>(del, "cmdOK"));
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].defaultButton, 2);
    EXPECT_EQ(CountRows("tblCustomer", a), 1);
}

TEST_F(DeletePlanTest, TheOpenPlanCannotBeDeleted) {
    const int a = AddPlan("A", "Acme", "Ann", QDate(2023, 1, 5), QDate(2023, 2, 1));
    ASSERT_TRUE(gPlanner->LoadCustomer(a));
    frmDeleteplan& del = Open();
    DoubleClickRow(List(del), 0);
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].prompt, QStringLiteral("You cannot delete this record while it is open !"));
    EXPECT_EQ(boxes.Calls[0].icon, Icon::Exclamation);
    EXPECT_EQ(boxes.Calls[0].title, QStringLiteral("Delete"));
    EXPECT_EQ(CountRows("tblCustomer", a), 1);
}

TEST_F(DeletePlanTest, APlanWithoutReferenceIsNamedByTwoBlanks) {
    const int a = AddPlan(QVariant(), "Acme", "Ann", QDate(2023, 1, 5));
    frmDeleteplan& del = Open();
    ClickRow(List(del), 0);
    boxes.Script(Answer::Yes);
    Click(Child<QPushButton>(del, "cmdOK"));
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].prompt, QStringLiteral("Are you sure you want to delete plan reference  ?"));
    EXPECT_EQ(CountRows("tblCustomer", a), 0);
    EXPECT_EQ(List(del).Count(), 0);
}

TEST_F(DeletePlanTest, NothingSelectedOrNothingListedDoesNothing) {
    frmDeleteplan& del = Open();
    Click(Child<QPushButton>(del, "cmdOK"));
    AddPlan("A", "Acme", "Ann", QDate(2023, 1, 5));
    del.close();
    frmDeleteplan& again = Open();
    Click(Child<QPushButton>(again, "cmdOK"));
    EXPECT_TRUE(boxes.Calls.empty());
    EXPECT_EQ(List(again).Count(), 1);
}

TEST_F(DeletePlanTest, AFailedDeletionRemovesNothingAndSaysSo) {
    const int a = AddPlan("A", "Acme", "Ann", QDate(2023, 1, 5));
    AddAssumptionsAndAccessories(a);
    frmDeleteplan& del = Open();
    ClickRow(List(del), 0);
    // The prices row, the last to go, cannot: every row removed before it must come back.
    test_support::LetTriggersRun(*gPlanner->PlanDatabase);
    gPlanner->PlanDatabase->Execute(QStringLiteral(
        "CREATE TRIGGER keep BEFORE DELETE ON tblAccessories BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    boxes.Script(Answer::Yes);
    Click(Child<QPushButton>(del, "cmdOK"));
    ASSERT_EQ(boxes.Calls.size(), 2u);
    EXPECT_TRUE(boxes.Calls[1].prompt.startsWith(QStringLiteral("Error")))
        << boxes.Calls[1].prompt.toStdString();
    EXPECT_EQ(CountRows("tblCustomer", a), 1);
    EXPECT_EQ(CountRows("tblCustomerAssumptions", a), 2);
    EXPECT_EQ(CountRows("tblAccessories", a), 1);
}

// ---- New plan confirmation ----

class CustomerDetailsTest : public PlanDialogsFixture {};

TEST_F(CustomerDetailsTest, OkAddsOnePlanRowAndOpensThePlanWindowOnItsUserTab) {
    frmCustomerDetails window;
    window.Start(ui::pdmAdd);
    window.show();
    Shot(window, QStringLiteral("frmCustomerDetails"));
    Click(Child<QPushButton>(window, "cmdOK"));

    auto rs = Db()->OpenRecordset(QStringLiteral("SELECT CuID, CuCreated, CuModified FROM tblCustomer"));
    ASSERT_FALSE(rs->AtEOF());
    EXPECT_EQ(rs->Fields("CuID").AsLong(), gPlanner->Customer().ID());
    EXPECT_EQ(rs->Fields("CuCreated").AsDate().date(), now.date());
    EXPECT_TRUE(rs->Fields("CuModified").IsNull());
    rs->MoveNext();
    EXPECT_TRUE(rs->AtEOF()) << "exactly one row";

    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(entryWindow.calls, (QStringList{"GetMainData", "ShowTab(0)", "Show"}));
    EXPECT_TRUE(entryWindow.loadingDuringGetMainData);
    EXPECT_FALSE(gNewPlanLoading);
}

TEST_F(CustomerDetailsTest, CancelAndTheCloseBoxStoreNothing) {
    for (bool closeBox : {false, true}) {
        frmCustomerDetails window;
        window.Start(ui::pdmAdd);
        window.show();
        if (closeBox)
            window.close();
        else
            Click(Child<QPushButton>(window, "cmdCancel"));
        EXPECT_FALSE(window.isVisible());
    }
    EXPECT_EQ(Db()->OpenRecordset(QStringLiteral("SELECT CuID FROM tblCustomer"))->AtEOF(), true);
    EXPECT_TRUE(entryWindow.calls.isEmpty());
}

TEST_F(CustomerDetailsTest, StartSetsTheOkCaptionByMode) {
    const struct {
        int mode;
        const char* caption;
    } rows[] = {{ui::pdmAdd, "&Add"}, {ui::pdmEdit, "&OK"}, {7, "&OK"}};
    for (const auto& r : rows) {
        frmCustomerDetails window;
        window.Start(r.mode);
        EXPECT_EQ(Child<QPushButton>(window, "cmdOK").text(), QString::fromLatin1(r.caption))
            << "mode " << r.mode;
    }
    frmCustomerDetails window;
    window.Start(ui::pdmAdd);
    window.Start(7);
    EXPECT_EQ(Child<QPushButton>(window, "cmdOK").text(), QStringLiteral("&Add")) << "another value keeps it";
}

TEST_F(CustomerDetailsTest, TheEmployerListHoldsEachStoredNameOnce) {
    AddPlan("A", "Acme", "x", QDate(2023, 1, 1));
    AddPlan("B", QVariant(), "x", QDate(2023, 1, 2));
    AddPlan("C", "Bell", "x", QDate(2023, 1, 3));
    AddPlan("D", "Acme", "x", QDate(2023, 1, 4));
    frmCustomerDetails window;
    auto& names = Child<QComboBox>(window, "cmbEmployersName");
    QStringList items;
    for (int i = 0; i < names.count(); ++i)
        items << names.itemText(i);
    EXPECT_EQ(items, (QStringList{"Acme", "Bell"}));
    EXPECT_EQ(names.currentText(), QStringLiteral("Employer(1)"));
    EXPECT_EQ(Child<QLineEdit>(window, "txtEmployeesName").text(), QStringLiteral("Employee(1)"));
}

TEST_F(CustomerDetailsTest, TheDepreciationBoxCapsAtAHundredAndRefusesText) {
    const struct {
        const char* typed;
        const char* result;
        bool refused;
    } rows[] = {{"150", "100", false}, {"100", "100", false}, {"abc", "0", true}, {"", "", false}};
    for (const auto& r : rows) {
        boxes.Calls.clear();
        frmCustomerDetails window;
        auto& box = Child<QLineEdit>(window, "txtDepreciation");
        box.setText(QString::fromLatin1(r.typed));
        EXPECT_EQ(box.text(), QString::fromLatin1(r.result)) << r.typed;
        ASSERT_EQ(boxes.Calls.size(), r.refused ? 1u : 0u) << r.typed;
        if (r.refused) {
            EXPECT_EQ(boxes.Calls[0].prompt, QStringLiteral("Invalid entry"));
            EXPECT_EQ(boxes.Calls[0].title, QStringLiteral("Error- 13"));
        }
    }
}

TEST_F(CustomerDetailsTest, EditModeFillsTheHiddenFieldsFromThePlan) {
    gPlanner->Customer().setCustomerName("Acme");
    gPlanner->Customer().setEmDepreciation(150);
    frmCustomerDetails window;
    window.Start(ui::pdmEdit);
    EXPECT_EQ(Child<QComboBox>(window, "cmbEmployersName").currentText(), QStringLiteral("Acme"));
    EXPECT_EQ(Child<QLineEdit>(window, "txtDepreciation").text(), QStringLiteral("100"));
}

// ---- Plan name dialog ----

class SavePlanNameTest : public PlanDialogsFixture {
protected:
    void SetUp() override {
        PlanDialogsFixture::SetUp();
        gPlanner->Customer().setCustomerName("Acme");
        gPlanner->Customer().setCustomerRef("REF1");
        gPlanner->Customer().setEmployeeName("Ann");
        gPlanSaved = false;
    }
    void Fill(frmSavePlanName& dialog, const QString& employer, const QString& ref, const QString& employee) {
        Type(Child<QComboBox>(dialog, "cmbEmployersName"), employer);
        Type(Child<QLineEdit>(dialog, "txtEmployersRef"), ref);
        Type(Child<QLineEdit>(dialog, "txtEmployeesName"), employee);
    }
};

TEST_F(SavePlanNameTest, EmptyNamesAreRefusedInTheirOrderAndNothingIsStored) {
    const struct {
        const char *employer, *ref, *employee, *message;
    } rows[] = {
        {"", "", "", "Employee Name has not been completed"},
        {"", "", "Bo", "The reference box has not been completed"},
        {"", "R9", "Bo", "Employer Name has not been completed"},
        {"Zed", "", "Bo", "The reference box has not been completed"},
        {"Zed", "R9", "", "Employee Name has not been completed"},
    };
    for (const auto& r : rows) {
        boxes.Calls.clear();
        frmSavePlanName dialog;
        dialog.show();
        Fill(dialog, r.employer, r.ref, r.employee);
        Click(Child<QPushButton>(dialog, "cmdSave"));
        ASSERT_EQ(boxes.Calls.size(), 1u) << r.message;
        EXPECT_EQ(boxes.Calls[0].prompt, QString::fromLatin1(r.message));
        EXPECT_EQ(boxes.Calls[0].icon, Icon::Exclamation);
        EXPECT_EQ(boxes.Calls[0].title, QStringLiteral("Save"));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_FALSE(dialog.Saved());
        // Nothing typed reaches the plan header before a save.
        EXPECT_EQ(gPlanner->Customer().CustomerName(), QStringLiteral("Acme"));
        EXPECT_EQ(gPlanner->Customer().CustomerRef(), QStringLiteral("REF1"));
        EXPECT_EQ(gPlanner->Customer().EmployeeName(), QStringLiteral("Ann"));
    }
    EXPECT_FALSE(gPlanSaved);
    EXPECT_TRUE(Db()->OpenRecordset(QStringLiteral("SELECT CuID FROM tblCustomer"))->AtEOF());
}

// Each name box takes 50 typed characters; what it shows is stored.
TEST_F(SavePlanNameTest, ASaveStoresTheNamesAsShownTypedUpToFifty) {
    AddPlan("X", "Bell", "x", QDate(2023, 1, 1));
    frmSavePlanName dialog;
    dialog.SetCaption(QStringLiteral("Save"));
    dialog.show();
    Shot(dialog, QStringLiteral("frmSavePlanName"));
    EXPECT_EQ(Child<QComboBox>(dialog, "cmbEmployersName").currentText(), QStringLiteral("Acme"));
    EXPECT_EQ(Child<QLineEdit>(dialog, "txtEmployersRef").text(), QStringLiteral("REF1"));

    const QString sixty = QString(60, QLatin1Char('e'));
    Fill(dialog, sixty, QStringLiteral("R2"), QStringLiteral("Bo"));
    Click(Child<QPushButton>(dialog, "cmdSave"));

    EXPECT_TRUE(boxes.Calls.empty());
    EXPECT_TRUE(dialog.Saved());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(gPlanSaved);
    EXPECT_EQ(Child<QComboBox>(dialog, "cmbEmployersName").currentText(), sixty.left(50));
    const auto row = modeltest::RowOf(
        *Db(), QStringLiteral("SELECT cuName, cuRef, EmName FROM tblCustomer WHERE CuID = ?"),
        {gPlanner->Customer().ID()});
    EXPECT_EQ(row.value("cuName").toString(), sixty.left(50));
    EXPECT_EQ(row.value("cuRef").toString(), QStringLiteral("R2"));
    EXPECT_EQ(row.value("EmName").toString(), QStringLiteral("Bo"));

    // The next showing lists each stored employer once.
    dialog.show();
    auto& names = Child<QComboBox>(dialog, "cmbEmployersName");
    QStringList items;
    for (int i = 0; i < names.count(); ++i)
        items << names.itemText(i);
    EXPECT_EQ(items.size(), 2);
    EXPECT_EQ(QSet<QString>(items.begin(), items.end()),
              (QSet<QString>{QStringLiteral("Bell"), sixty.left(50)}));
    EXPECT_FALSE(dialog.Saved());
}

TEST_F(SavePlanNameTest, AFailedSaveKeepsTheDialogAndThePlanUnsaved) {
    test_support::LetTriggersRun(*Db());
    Db()->Execute(QStringLiteral(
        "CREATE TRIGGER refuse BEFORE INSERT ON tblCustomer BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    frmSavePlanName dialog;
    dialog.show();
    Click(Child<QPushButton>(dialog, "cmdSave"));

    ASSERT_EQ(boxes.Calls.size(), 1u) << "one report, from the save itself";
    EXPECT_EQ(boxes.Calls[0].buttons, Buttons::AbortRetryIgnore);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.Saved());
    EXPECT_FALSE(gPlanSaved);
    EXPECT_TRUE(Db()->OpenRecordset(QStringLiteral("SELECT CuID FROM tblCustomer"))->AtEOF());
}

} // namespace
} // namespace uitest

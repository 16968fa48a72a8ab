// The windows no command opens: the older open-plan dialog, the quick quote window and the vehicle
// details editor, driven as a user drives them.

#include "tests/ui/PlanDialogsFixture.h"

#include "model/clsCustomer.h"
#include "model/clsQuote.h"
#include "model/clsTVN.h"
#include "model/clsVehicle.h"
#include "runtime/db/Database.h"
#include "runtime/error/RuntimeError.h"
#include "tests/support/RaisedError.h"
#include "tests/ui/SelectorPick.h"
#include "ui/main/PlanListView.h"
#include "ui/main/frmOpenFilesOld.h"
#include "ui/main/frmQuote.h"
#include "ui/main/frmVehicleDetails.h"
#include "ui/outside/RecordSelectorDialog.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTreeView>

using rt::ui::Icon;

namespace uitest {
namespace {

// ---- Older open-plan dialog ----

class OpenFilesOldTest : public SelfClosingDialogFixture<frmOpenFilesOld> {
protected:
    PlanListView& List() { return *dialog->findChild<PlanListView*>(QStringLiteral("lvwOpen")); }
};

TEST_F(OpenFilesOldTest, LoadsEmptyAndListsOldestFirstWithoutColumnSorting) {
    AddPlan("A", "Zed", "Ann", QDate(2023, 1, 5), QDate(2024, 1, 1));
    AddPlan("B", "Bell", "Bo", QDate(2023, 2, 5));
    AddPlan("C", "Acme", "Cy", QDate(2023, 3, 5), QDate(2023, 6, 1));
    frmOpenFilesOld& open = Open();
    EXPECT_EQ(open.windowTitle(), QStringLiteral("New Company Car Plan"));
    EXPECT_EQ(List().Count(), 0);
    EXPECT_EQ(List().CurrentView(), PlanListView::View::LargeIcon);

    ClickTab(Tabs(), 2);
    Shot(open, QStringLiteral("frmOpenFilesOld"));
    EXPECT_EQ(open.windowTitle(), QStringLiteral("Open Saved Company Car Plan"));
    EXPECT_EQ(References(List()), (QStringList{"A", "B", "C"}));
    for (int column : {1, 2, 5})
        ClickHeader(List(), column);
    EXPECT_EQ(References(List()), (QStringList{"A", "B", "C"}));
    EXPECT_FALSE(List().Sorted());

    // Least recently saved first, never-saved plans before all others.
    ClickTab(Tabs(), 3);
    EXPECT_EQ(open.windowTitle(), QStringLiteral("Open Most Recent Company Car Plan"));
    EXPECT_EQ(References(List()), (QStringList{"B", "C", "A"}));
    EXPECT_TRUE(boxes.Calls.empty());
}

TEST_F(OpenFilesOldTest, OkWithoutAChoiceDoesNothingAndAChoiceOpensThePlan) {
    const int a = AddPlan("A", "Acme", "Ann", QDate(2023, 1, 5));
    frmOpenFilesOld& open = Open();
    ClickTab(Tabs(), 2);
    Click(Child<QPushButton>(open, "cmdOK"));
    EXPECT_FALSE(Closed());
    EXPECT_TRUE(entryWindow.calls.isEmpty());

    ClickRow(List(), 0);
    Click(Child<QPushButton>(open, "cmdOK"));
    EXPECT_TRUE(Closed());
    EXPECT_EQ(gPlanner->Customer().ID(), a);
    EXPECT_EQ(entryWindow.calls, (QStringList{"Start(1)", "Show"}));
}

TEST_F(OpenFilesOldTest, CancelClosesWithoutAChoice) {
    AddPlan("A", "Acme", "Ann", QDate(2023, 1, 5));
    frmOpenFilesOld& open = Open();
    Click(Child<QPushButton>(open, "cmdCancel"));
    EXPECT_TRUE(Closed());
    EXPECT_TRUE(entryWindow.calls.isEmpty());
    EXPECT_TRUE(confirmation.calls.isEmpty());
}

// ---- Quick quote window ----

class QuoteTest : public PlanDialogsFixture {
protected:
    void TearDown() override {
        RecordSelectorDialog::SetModalRunner({});
        PlanDialogsFixture::TearDown();
    }
    // The selector's user double-clicks the given row, or cancels when it is -1.
    void PickRow(int row) {
        RecordSelectorDialog::SetModalRunner(test_support::PickSelectorRow(row, selectorTitles));
    }
    QStringList selectorTitles;
};

TEST_F(QuoteTest, OpensWithThreeItalicEmptySelections) {
    frmQuote quote;
    quote.show();
    Shot(quote, QStringLiteral("frmQuote"));
    for (const char* name : {"lblCustomerSelected", "lblAssumptionSelected", "lblVehicleSelected"}) {
        auto& label = Child<QLabel>(quote, name);
        EXPECT_EQ(label.text(), QStringLiteral("No selection made")) << name;
        EXPECT_TRUE(label.font().italic()) << name;
    }
}

TEST_F(QuoteTest, TheCustomerLabelSwitchesItsButton) {
    frmQuote quote;
    auto& label = Child<QLabel>(quote, "lblCustomerSelected");
    auto& button = Child<QPushButton>(quote, "cmdCustomerSelect");
    quote.SetCustomerSelected(QStringLiteral("Acme Ltd"));
    EXPECT_EQ(button.text(), QStringLiteral("Change"));
    EXPECT_FALSE(label.font().italic());
    quote.SetCustomerSelected(QString());
    EXPECT_EQ(label.text(), QStringLiteral("No selection made"));
    EXPECT_EQ(button.text(), QStringLiteral("Select"));
    EXPECT_TRUE(label.font().italic());
}

TEST_F(QuoteTest, PickingAnAssumptionSetShowsItsKeyAndAVehicleShowsNothing) {
    auto db = Db();
    for (int key : {41, 42})
        db->Execute(
            QStringLiteral("INSERT INTO tblCustomerAssumptions (CustomerAssumptionID, caName) VALUES (?, ?)"),
            {key, QStringLiteral("Set %1").arg(key)});
    db->Execute(QStringLiteral("INSERT INTO tblVehicle (vSaveName) VALUES ('Saloon')"));
    frmQuote quote;
    quote.show();

    PickRow(1);
    Click(Child<QPushButton>(quote, "cmdAssumptionsSelect"));
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].prompt, QStringLiteral("42"));
    EXPECT_EQ(boxes.Calls[0].buttons, rt::ui::Buttons::OKOnly);
    EXPECT_EQ(Child<QLabel>(quote, "lblAssumptionSelected").text(), QStringLiteral("No selection made"));

    PickRow(-1);
    Click(Child<QPushButton>(quote, "cmdAssumptionsSelect"));
    ASSERT_EQ(boxes.Calls.size(), 2u);
    EXPECT_EQ(boxes.Calls[1].prompt, QStringLiteral("0"));

    PickRow(0);
    Click(Child<QPushButton>(quote, "cmdVehicleSelect"));
    EXPECT_EQ(boxes.Calls.size(), 2u);
    EXPECT_EQ(selectorTitles, QStringList(3, QStringLiteral("Select customer details")));
}

TEST_F(QuoteTest, AMissingVehicleTableIsReportedPlainly) {
    gPlanner->PlanDatabase->Execute(QStringLiteral("DROP TABLE tblVehicle"));
    frmQuote quote;
    quote.show();
    PickRow(0);
    Click(Child<QPushButton>(quote, "cmdVehicleSelect"));
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_TRUE(boxes.Calls[0].prompt.startsWith(
        QStringLiteral("The list to choose from could not be read from the plan database.")));
    EXPECT_TRUE(boxes.Calls[0].prompt.contains(QStringLiteral("tblVehicle")))
        << boxes.Calls[0].prompt.toStdString();
    EXPECT_TRUE(selectorTitles.isEmpty());
}

TEST_F(QuoteTest, TheNewButtonsPrepareTheConfirmationAndShowThePlanWindow) {
    frmQuote quote;
    Click(Child<QPushButton>(quote, "cmdNewCustomer"));
    EXPECT_EQ(confirmation.calls, QStringList{"Start(0)"});
    Click(Child<QPushButton>(quote, "cmdNewVehicle"));
    EXPECT_EQ(entryWindow.calls, QStringList{"Show"});
    for (const char* idle : {"cmdCustomerSelect", "cmdNewAssumption", "cmdCalculations"})
        Click(Child<QPushButton>(quote, idle));
    EXPECT_TRUE(boxes.Calls.empty());
}

// ---- Vehicle details editor ----

class VehicleDetailsTest : public PlanDialogsFixture {};

TEST_F(VehicleDetailsTest, TheAgeFollowsThePickedDate) {
    const struct {
        int daysAgo;
        const char* age;
    } rows[] = {{0, "0.0"}, {730, "2.0"}, {1000, "2.7"}, {-365, "-1.0"}};
    frmVehicleDetails details;
    details.show();
    auto& picker = Child<QDateEdit>(details, "dtpRegDate");
    for (const auto& r : rows) {
        picker.setDate(now.date().addDays(-r.daysAgo - 1)); // a change even for the first row
        picker.setDate(now.date().addDays(-r.daysAgo));
        EXPECT_EQ(Child<QLineEdit>(details, "txtAge").text(), QString::fromLatin1(r.age))
            << r.daysAgo << " days ago";
    }
    Shot(details, QStringLiteral("frmVehicleDetails"));
}

TEST_F(VehicleDetailsTest, OkLeavesTheCarAsItWasAndTheFillAndWriteRoundTrip) {
    clsVehicle& car = gPlanner->Customer().Quote().Vehicle();
    car.setRegDate(QDate(2019, 5, 1));
    car.setAge("Under 4 Years");
    car.setCubicCapacity(1598);
    car.setFuel("Diesel");
    car.setMPG(52.5f);
    car.setAccessoryBefore(500);
    car.setAccessoryAfter(250.5);

    frmVehicleDetails details;
    details.show();
    QTest::keyClicks(&Child<QLineEdit>(details, "txtCubicCapacity"), QStringLiteral("2000"));
    Click(Child<QPushButton>(details, "cmdOK"));
    EXPECT_EQ(car.CubicCapacity(), 1598);

    frmVehicleDetails again;
    again.FillDetails();
    EXPECT_EQ(Child<QComboBox>(again, "cmbFuel").currentText(), QStringLiteral("Diesel"));
    EXPECT_EQ(Child<QLineEdit>(again, "txtMPG").text(), QStringLiteral("52.5"));
    EXPECT_EQ(Child<QLineEdit>(again, "txtAccAfter").text(), QStringLiteral("250.5"));
    auto& cc = Child<QLineEdit>(again, "txtCubicCapacity");
    cc.setText(QStringLiteral("1,998"));
    again.WriteDetailsToObject();
    EXPECT_EQ(car.CubicCapacity(), 1998);
    EXPECT_EQ(car.RegDate(), QDate(2019, 5, 1));
    EXPECT_EQ(car.MPG(), 52.5f);

    // A box that is not a number stops the write before anything changes.
    Child<QLineEdit>(again, "txtAccBefore").setText(QStringLiteral("lots"));
    cc.setText(QStringLiteral("1200"));
    EXPECT_EQ(test_support::RaisedError([&] { again.WriteDetailsToObject(); }), 13);
    EXPECT_EQ(car.CubicCapacity(), 1998);

    car.setFuel("LPG");
    again.FillDetails();
    EXPECT_EQ(Child<QComboBox>(again, "cmbFuel").currentIndex(), -1);
}

} // namespace
} // namespace uitest

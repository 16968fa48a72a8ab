/*
 * Drives the plan window's finance tab through the fixture's Click, Type and Leave helpers, and
 * checks what the controls show against what the plan's terms store. Turning contract hire or PCP
 * off zeroes and greys that section's boxes, stores False for its pairs and holds back the typed
 * texts and answers, which come back when the section is chosen again. Choosing a section also
 * holds back its own car's finance rate. Tests set gPlanSaved true before an edit and expect it
 * false after one that marks the plan unsaved.
 */
#include "tests/ui/PlanTabFixture.h"
#include "tests/ui/Screenshot.h"

#include <QClipboard>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// Every test starts with the finance tab in front, so its controls are visible and take clicks and
// typing as they would for the user.
class FinanceTabTest : public plantest::PlanTabFixture {
protected:
    void SetUp() override {
        PlanTabFixture::SetUp();
        w->SSTab1->setCurrentIndex(pwtFinance);
    }
    // A box counts as grey when its base colour differs from the application palette's; this is
    // separate from being disabled, so the tests check both.
    static bool Grey(QLineEdit* box) {
        return box->palette().color(QPalette::Base) != QApplication::palette().color(QPalette::Base);
    }
};

TEST_F(FinanceTabTest, ContractHireOffKeepsTheTypedTextsAndOnBringsThemBack) {
    Click(w->optCHSelected[1]);
    ASSERT_TRUE(w->txtCHMonthlyCharge->isEnabled());
    EXPECT_FALSE(Grey(w->txtCHMonthlyCharge));
    Type(w->txtCHMonthlyCharge, QStringLiteral("250.00"));
    Type(w->txtCHAnnualMileage, QStringLiteral("20000"));
    Click(w->optCHIncludeIns[1]);
    EXPECT_TRUE(Terms().CHIncludeInsurance());
    EXPECT_FALSE(Terms().CHIncludeRoadTax());

    // Set before the switch-off so the next check proves that turning the section off marks the
    // plan unsaved.
    gPlanSaved = true;
    Click(w->optCHSelected[0]);
    EXPECT_FALSE(gPlanSaved);
    EXPECT_FALSE(Terms().CHSelected());
    // The box shows 0 and the plan stores 0, yet the typed 250.00 is kept and comes back when the
    // section is chosen again.
    EXPECT_EQ(w->txtCHMonthlyCharge->text(), QStringLiteral("0"));
    EXPECT_FALSE(w->txtCHMonthlyCharge->isEnabled());
    EXPECT_TRUE(Grey(w->txtCHMonthlyCharge));
    EXPECT_EQ(Terms().CHMonthlyCharge(), 0);
    EXPECT_EQ(Terms().CHAnnualMileage(), 0);
    // The pair keeps showing "Yes", disabled, with its flag False.
    EXPECT_TRUE(w->optCHIncludeIns[1]->isChecked());
    EXPECT_FALSE(w->optCHIncludeIns[1]->isEnabled());
    EXPECT_FALSE(w->optCHIncludeIns[0]->isEnabled());
    EXPECT_FALSE(Terms().CHIncludeInsurance());
    EXPECT_FALSE(Terms().CHIncludeRoadTax());
    EXPECT_FALSE(Terms().CHIncludeBreakDown());
    EXPECT_FALSE(Terms().CHPersonalUse());
    // With contract hire off, the label shows a dash rather than a mileage.
    EXPECT_EQ(w->lblCHPrivateUsage->text(), QStringLiteral("-"));
    EXPECT_TRUE(w->txtEmpCCFinance->isEnabled());
    EXPECT_TRUE(w->optCHSelected[0]->isEnabled());

    Click(w->optCHSelected[1]);
    EXPECT_EQ(w->txtCHMonthlyCharge->text(), QStringLiteral("250.00"));
    EXPECT_EQ(Terms().CHMonthlyCharge(), 250);
    EXPECT_EQ(w->txtCHAnnualMileage->text(), QStringLiteral("20,000")); // formatted when it was left
    EXPECT_EQ(Terms().CHAnnualMileage(), 20000);
    EXPECT_TRUE(w->txtCHMonthlyCharge->isEnabled());
    EXPECT_FALSE(Grey(w->txtCHMonthlyCharge));
    EXPECT_TRUE(Terms().CHIncludeInsurance());
    EXPECT_FALSE(Terms().CHIncludeRoadTax());
    EXPECT_TRUE(w->optCHIncludeRoadTax[0]->isEnabled());
}

// The kept text is taken only from a figure above 0 and never cleared.
TEST_F(FinanceTabTest, KeptTextSurvivesASecondSwitchOffAndAZeroTypedMeanwhile) {
    Click(w->optCHSelected[1]);
    Type(w->txtCHMonthlyCharge, QStringLiteral("250.00"));
    Click(w->optCHSelected[0]);
    // A second switch-off finds the box already at 0, and by the rule above the kept 250.00 is not
    // replaced by that 0.
    w->suppressContractHire(0);
    Click(w->optCHSelected[1]);
    EXPECT_EQ(w->txtCHMonthlyCharge->text(), QStringLiteral("250.00"));

    // Typing 0 stores 0 but leaves the kept 250.00, so switching off and on shows 250.00 and
    // stores 250 again.
    Type(w->txtCHMonthlyCharge, QStringLiteral("0"));
    EXPECT_EQ(Terms().CHMonthlyCharge(), 0);
    Click(w->optCHSelected[0]);
    Click(w->optCHSelected[1]);
    EXPECT_EQ(w->txtCHMonthlyCharge->text(), QStringLiteral("250.00"));
    EXPECT_EQ(Terms().CHMonthlyCharge(), 250);

    // A negative figure pasted whole is refused; the box and the plan keep theirs.
    const QString serviceBefore = w->txtCHServiceCharge->text();
    const double serviceStored = Terms().CHServiceCharge();
    // The whole text is selected, so the paste would replace all of it with -5 rather than insert
    // into it.
    QApplication::clipboard()->setText(QStringLiteral("-5"));
    w->txtCHServiceCharge->setFocus();
    w->txtCHServiceCharge->selectAll();
    QTest::keyClick(w->txtCHServiceCharge, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(w->txtCHServiceCharge->text(), serviceBefore);
    EXPECT_EQ(Terms().CHServiceCharge(), serviceStored);
    // Exactly one message box is recorded for the refused paste.
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].prompt, QStringLiteral("Invalid entry"));
}

// Each section holds back only its own car's finance rate.
TEST_F(FinanceTabTest, ChoosingASectionHoldsBackItsCarsFinanceRate) {
    Type(w->txtEmpCCFinance, QStringLiteral("6.00"));
    Type(w->txtEmpOCFinance, QStringLiteral("4.5"));
    EXPECT_FLOAT_EQ(Terms().CCFinance(), 6.0f);

    // Contract hire holds back only the company-car rate: that box shows and stores 0. The other
    // box shows 4.50 because it was formatted when it was left.
    Click(w->optCHSelected[1]);
    EXPECT_EQ(w->txtEmpCCFinance->text(), QStringLiteral("0"));
    EXPECT_EQ(Terms().CCFinance(), 0);
    EXPECT_FALSE(w->txtEmpCCFinance->isEnabled());
    EXPECT_TRUE(Grey(w->txtEmpCCFinance));
    EXPECT_EQ(w->txtEmpOCFinance->text(), QStringLiteral("4.50"));
    EXPECT_TRUE(w->txtEmpOCFinance->isEnabled());

    // PCP holds back the other car's rate while contract hire stays chosen, so the two sections
    // switch independently.
    Click(w->optPCPSelected[1]);
    EXPECT_EQ(w->txtEmpOCFinance->text(), QStringLiteral("0"));
    EXPECT_EQ(Terms().COFinance(), 0);
    EXPECT_TRUE(w->txtPCPMonthlyCharge->isEnabled());
    EXPECT_TRUE(Terms().CHSelected());

    // Each switch-off brings back only its own section's rate: 6.00 here, then 4.50 after PCP.
    Click(w->optCHSelected[0]);
    EXPECT_EQ(w->txtEmpCCFinance->text(), QStringLiteral("6.00"));
    EXPECT_FLOAT_EQ(Terms().CCFinance(), 6.0f);
    EXPECT_TRUE(w->txtEmpCCFinance->isEnabled());
    EXPECT_FALSE(Grey(w->txtEmpCCFinance));
    Click(w->optPCPSelected[0]);
    EXPECT_EQ(w->txtEmpOCFinance->text(), QStringLiteral("4.50"));
    EXPECT_FLOAT_EQ(Terms().COFinance(), 4.5f);
}

TEST_F(FinanceTabTest, PcpSectionStoresItsPairsOnlyWhileChosen) {
    Click(w->optPCPSelected[1]);
    for (const OptionPair* pair :
         {&w->optPCPIncludeIns, &w->optPCPIncludeRoadTax, &w->optPCPIncludeService, &w->optPCPIncludeBreakD})
        Click((*pair)[1]);
    // Road tax is answered Yes and then No, so the answers that come back differ: insurance,
    // service and breakdown are true, road tax is false.
    Click(w->optPCPIncludeRoadTax[0]);
    Type(w->txtPCPExcessSecondPence, QStringLiteral("12"));
    // Pence are stored as pounds: 12 typed becomes 0.12.
    EXPECT_DOUBLE_EQ(Terms().PCPExcessSecondPence(), 0.12);

    Click(w->optPCPSelected[0]);
    EXPECT_FALSE(Terms().PCPIncludeInsurance() || Terms().PCPIncludeRoadTax() || Terms().PCPService() ||
                 Terms().PCPBreakD());
    EXPECT_FALSE(w->optPCPIncludeService[1]->isEnabled());
    EXPECT_EQ(Terms().PCPExcessSecondPence(), 0);

    Click(w->optPCPSelected[1]);
    EXPECT_TRUE(Terms().PCPIncludeInsurance());
    EXPECT_FALSE(Terms().PCPIncludeRoadTax());
    EXPECT_TRUE(Terms().PCPService());
    EXPECT_TRUE(Terms().PCPBreakD());
    EXPECT_DOUBLE_EQ(Terms().PCPExcessSecondPence(), 0.12);
}

TEST_F(FinanceTabTest, PrivateUsageLabelFollowsThePrivateMiles) {
    struct Row {
        int32_t miles;
        bool chosen;
        bool clickLabel;
        const char* label;
        bool personalUse;
    };
    const Row rows[] = {
        {12000, true, false, "(12,000 miles per annum)", true},
        {1, true, false, "(1 miles per annum)", true},
        {0, true, false, "(No private miles)", false},
        // Not chosen: the click rule looks at the miles only.
        {0, false, true, "(No private miles)", false},
        {12000, false, true, "-", false},
    };
    // Choosing and then dropping contract hire resets the label on each row. The miles are set in
    // the plan while the section is off, then either choosing the section or clicking the label
    // updates the label. For example, 1 mile gives "(1 miles per annum)", and 12000 miles with the
    // label clicked while not chosen gives "-".
    for (const Row& r : rows) {
        SCOPED_TRACE(r.miles);
        Click(w->optCHSelected[1]);
        Click(w->optCHSelected[0]);
        Terms().setPrivateMiles(r.miles);
        if (r.chosen)
            Click(w->optCHSelected[1]);
        if (r.clickLabel)
            Click(w->lblCHPrivateUsage);
        EXPECT_EQ(w->lblCHPrivateUsage->text(), QString::fromUtf8(r.label));
        EXPECT_EQ(Terms().CHPersonalUse(), r.personalUse);
    }
}

// What typing and then leaving each kind of box stores and shows.
TEST_F(FinanceTabTest, TypedFiguresAreStoredConvertedAndFormattedOnLeaving) {
    // Contract hire is chosen so that its boxes are enabled for typing.
    Click(w->optCHSelected[1]);
    struct Row {
        QLineEdit* box;
        const char* typed;
        double stored;
        const char* shownAfterLeaving;
        double storedAfterLeaving;
        std::function<double()> property;
    };
    auto& t = Terms();
    // Each row is traced through typing and then leaving. "8.5" pence is stored as 0.085 pounds
    // and shown as 8.50. Commas are taken, so "1,234.5" becomes 12.345. "25.755" is stored as
    // typed until the box is left, then shown and stored as 25.76. A rate typed as 150 is stored
    // as 100.
    const Row rows[] = {
        {w->txtCHExcessFirstPence, "8.5", 0.085, "8.50", 0.085, [&] { return t.CHExcessFirstPence(); }},
        {w->txtCHExcessSecondPence, "1,234.5", 12.345, "1,234.50", 12.345,
         [&] { return t.CHExcessSecondPence(); }},
        // Whole miles: the point is not taken, so no fraction is shown that the plan would drop.
        {w->txtCHAnnualMileage, "12345.5", 123455, "123,455", 123455, [&] { return t.CHAnnualMileage(); }},
        {w->txtCHExcessFirstMiles, "2,500", 2500, "2,500", 2500, [&] { return t.CHExcessFirstMiles(); }},
        {w->txtCHServiceCharge, "25.755", 25.755, "25.76", 25.76, [&] { return t.CHServiceCharge(); }},
        {w->txtEmpOCFinance, "150", 100, "100.00", 100, [&] { return t.COFinance(); }},
        {w->txtEmpOCFinance, "99.5", 99.5, "99.50", 99.5, [&] { return t.COFinance(); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.box->objectName().toStdString() + " " + r.typed);
        Type(r.box, QString::fromUtf8(r.typed));
        EXPECT_DOUBLE_EQ(r.property(), r.stored);
        // Leaving the box formats its text and stores the figure again, which is when rounding
        // such as 25.755 to 25.76 reaches the plan.
        Leave(r.box);
        EXPECT_EQ(r.box->text(), QString::fromUtf8(r.shownAfterLeaving));
        EXPECT_DOUBLE_EQ(r.property(), r.storedAfterLeaving);
    }
}

// An emptied amount keeps its figure until the box is left; an emptied rate becomes 0 at once; neither
// marks the plan unsaved.
TEST_F(FinanceTabTest, AnEmptiedBox) {
    Click(w->optCHSelected[1]);
    Type(w->txtCHMonthlyCharge, QStringLiteral("250"));
    Type(w->txtEmpOCFinance, QStringLiteral("7"));
    w->txtCHMonthlyCharge->setFocus(); // leaving the rate box formats it
    gPlanSaved = true;

    // Emptying the amount box changes neither the stored 250 nor the unsaved mark until the box is
    // left.
    Type(w->txtCHMonthlyCharge, QString());
    EXPECT_EQ(w->txtCHMonthlyCharge->text(), QString());
    EXPECT_EQ(Terms().CHMonthlyCharge(), 250);
    EXPECT_TRUE(gPlanSaved);
    // On leaving, the empty amount becomes 0.00 in the box and 0 in the plan.
    Leave(w->txtCHMonthlyCharge);
    EXPECT_EQ(w->txtCHMonthlyCharge->text(), QStringLiteral("0.00"));
    EXPECT_EQ(Terms().CHMonthlyCharge(), 0);

    w->txtEmpOCFinance->setFocus();
    gPlanSaved = true;
    // Unlike the amount, the emptied rate stores 0 at once, still without marking the plan, and no
    // message box is shown for either.
    Type(w->txtEmpOCFinance, QString());
    EXPECT_EQ(w->txtEmpOCFinance->text(), QString());
    EXPECT_EQ(Terms().COFinance(), 0);
    EXPECT_TRUE(gPlanSaved);
    EXPECT_TRUE(boxes.Calls.empty());
}

TEST_F(FinanceTabTest, FocusOnTheEmployersRateShowsTheFinanceTab) {
    w->SSTab1->setCurrentIndex(pwtMain);
    w->txtEmpOCFinance->setFocus();
    // The same focus-in event is sent to both boxes. Only the company-car rate box brings the
    // finance tab to the front.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(w->txtEmpOCFinance, &in);
    EXPECT_EQ(w->SSTab1->currentIndex(), pwtMain);
    QCoreApplication::sendEvent(w->txtEmpCCFinance, &in);
    EXPECT_EQ(w->SSTab1->currentIndex(), pwtFinance);
}

// The two uncalled copies between a few controls and the plan: rates in pence on the boxes, pounds in the
// plan.
TEST_F(FinanceTabTest, SaveAndLoadFinanceDataCopyTheirControls) {
    w->txtCapitalCost->setText(QStringLiteral("1,000.00"));
    w->optERCCBusinessActualCost[1]->setChecked(true);
    w->txtERCCBusinessMileageRate->setText(QStringLiteral("25")); // a rate: neither option chosen now
    // The monthly charge box is enabled and the plan's monthly charge set to 0 before the save
    // copies the controls into the plan.
    w->txtCHMonthlyCharge->setEnabled(true);
    Terms().setCHMonthlyCharge(0);
    // The price-check counter is read first, so the save can be shown to run exactly one check.
    const int checks = prices.checks;
    w->saveFinancedata();
    // "1,000.00" is stored as 1000, the rate of 25 pence as 0.25 pounds, and the actual-cost
    // choice as the text "False".
    EXPECT_EQ(Terms().EmpContCapitalcosts(), 1000);
    EXPECT_FLOAT_EQ(Terms().ERCCBusinessMileageRate(), 0.25f);
    EXPECT_EQ(Terms().ERCCBusinessActualCost(), QStringLiteral("False"));
    EXPECT_EQ(prices.checks, checks + 1);

    // These values are put into the plan so the load has figures to copy back into the boxes.
    Terms().setEROCBusinessMileageRate(0.45f);
    Terms().setPCPMonthlyCharge(199.5);
    w->LoadFinanceData();
    // The rate reaches its box; the actual-cost choice copied after it puts the box back to 0.
    EXPECT_EQ(w->txtEROCBusinessMileageRate->text(), QStringLiteral("0"));
    EXPECT_TRUE(w->optEROCBusinessActualCost[0]->isChecked());
    // The load copies the PCP charge without formatting, so it shows 199.5 rather than 199.50.
    EXPECT_EQ(w->txtPCPMonthlyCharge->text(), QStringLiteral("199.5"));
}

TEST_F(FinanceTabTest, Screenshot) {
    Click(w->optCHSelected[1]);
    Type(w->txtCHMonthlyCharge, QStringLiteral("250.00"));
    // The private miles are set while contract hire is chosen, then switching it off and on makes
    // the label show 12,000 before the capture.
    Terms().setPrivateMiles(12000);
    Click(w->optCHSelected[0]);
    Click(w->optCHSelected[1]);
    Type(w->txtEmpOCFinance, QStringLiteral("5.5"));
    Leave(w->txtEmpOCFinance);
    test_support::Screenshot(*w, QStringLiteral("finance_tab"));
    EXPECT_EQ(w->lblCHPrivateUsage->text(), QStringLiteral("(12,000 miles per annum)"));
    EXPECT_TRUE(w->lblCHPrivateUsage->isVisible());
    // The check expects an empty list of cut-off controls; any names returned are printed one per
    // line.
    const QStringList cut = test_support::CutOffControls(*w);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(u'\n').toStdString();
}

} // namespace

// What a number box of the plan window takes from the keyboard and the clipboard: keys that spoil its
// number are ignored, a pasted text that is no number is refused with a word, and either way the box and
// the plan keep the number they held.

#include "model/clsCusAssumptions.h"
#include "model/clsVehicle.h"
#include "tests/ui/PlanTabFixture.h"
#include "ui/plan/frmVehicle.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

class NumberBoxTypingTest : public plantest::PlanTabFixture {
protected:
    void SetUp() override {
        PlanTabFixture::SetUp();
        clipboardBefore = QApplication::clipboard()->text();
    }
    void TearDown() override {
        QApplication::clipboard()->setText(clipboardBefore);
        gPlanSaved = true;
        PlanTabFixture::TearDown();
    }
    struct Row {
        QLineEdit* box;
        int tab;
        std::function<double()> stored;
    };
    // Boxes of the Main, Finance and Contributions and Fuel tabs, each with what it stores.
    std::vector<Row> Rows() {
        return {
            {w->txtBusinessMiles, pwtMain, [this] { return double(Terms().BusinessMiles()); }},
            {w->txtInsurance, pwtMain, [this] { return Car().CarInsurance(); }},
            {w->txtCo2, pwtMain, [this] { return double(Car().CO2EmissionActual()); }},
            {w->txtEmpCCFinance, pwtFinance, [this] { return double(Terms().CCFinance()); }},
            {w->txtContAnnualCosts, pwtContributions, [this] { return Terms().EmpContributionToCar(); }},
            {w->txtEROCBusinessMileageRate, pwtContributions,
             [this] { return double(Terms().EROCBusinessMileageRate()); }},
        };
    }
    void Paste(QLineEdit* box, const QString& text) {
        QApplication::clipboard()->setText(text);
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    }
    QString clipboardBefore;
};

TEST_F(NumberBoxTypingTest, AKeyThatSpoilsTheNumberIsIgnored) {
    Click(w->optCHSelected[0]); // the company car's finance rate is open for entry
    for (const Row& r : Rows()) {
        SCOPED_TRACE(r.box->objectName().toStdString());
        w->SSTab1->setCurrentIndex(r.tab);
        Type(r.box, QStringLiteral("40"));
        const double held = r.stored();
        ASSERT_NE(held, 0);
        r.box->setCursorPosition(2);
        QTest::keyClicks(r.box, QStringLiteral("x"));
        EXPECT_EQ(r.box->text(), QStringLiteral("40"));
        r.box->setCursorPosition(0);
        QTest::keyClicks(r.box, QStringLiteral("-"));
        EXPECT_EQ(r.box->text(), QStringLiteral("40")); // no negatives here
        r.box->setCursorPosition(2);
        QTest::keyClicks(r.box, QStringLiteral("."));
        // A point still goes in, but not into a box of whole miles, which would drop the fraction.
        EXPECT_EQ(r.box->text(), r.box == w->txtBusinessMiles ? QStringLiteral("40") : QStringLiteral("40."));
        Type(r.box, QStringLiteral("40"));
        EXPECT_EQ(r.stored(), held);
    }
    EXPECT_EQ(plantest::TakeBoxes(boxes), QStringList());
}

TEST_F(NumberBoxTypingTest, APastedTextThatIsNoNumberIsRefusedAndTheNumberStays) {
    Click(w->optCHSelected[0]);
    for (const Row& r : Rows()) {
        SCOPED_TRACE(r.box->objectName().toStdString());
        w->SSTab1->setCurrentIndex(r.tab);
        Type(r.box, QStringLiteral("40"));
        const double held = r.stored();
        gPlanSaved = true;
        for (const char* pasted : {"abc", "4x", "-5"}) {
            SCOPED_TRACE(pasted);
            Paste(r.box, QString::fromLatin1(pasted));
            EXPECT_EQ(r.box->text(), QStringLiteral("40"));
            EXPECT_EQ(r.stored(), held);
            EXPECT_EQ(plantest::TakeBoxes(boxes), QStringList{"Invalid entry | Invalid entry"});
        }
        Paste(r.box, QStringLiteral("12"));
        EXPECT_EQ(r.box->text(), QStringLiteral("12"));
        EXPECT_EQ(plantest::TakeBoxes(boxes), QStringList());
    }
}

} // namespace

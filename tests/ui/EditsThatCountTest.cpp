// Every stored control of the plan window marks the plan unsaved when the user changes it: each Yes/No pair
// (found by its buttons' names, "name(1)" and "name(0)") and each number box bound to the plan, walked over
// the whole window rather than a chosen few, so that no binding can drop the mark unnoticed.

#include "tests/ui/PlanTabFixture.h"

#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <map>

namespace {

class EditsThatCountTest : public plantest::PlanTabFixture {
protected:
    void SetUp() override {
        PlanTabFixture::SetUp();
        boxes.DefaultReply = rt::ui::Answer::OK;
        // Contract hire and purchase chosen, so that the pairs of what they include can be answered.
        for (OptionPair* chosen : {&w->optCHSelected, &w->optPCPSelected}) {
            w->SSTab1->setCurrentIndex(pwtFinance);
            (*chosen)[1]->click();
        }
        boxes.Calls.clear();
    }
    void TearDown() override {
        boxes.Calls.clear();
        PlanTabFixture::TearDown();
    }
    // The tab holding the control, brought to the front as the user would.
    void ShowTabOf(QWidget* control) {
        for (int tab = 0; tab < w->SSTab1->count(); ++tab)
            if (w->SSTab1->widget(tab)->isAncestorOf(control)) {
                w->SSTab1->setCurrentIndex(tab);
                return;
            }
    }
};

TEST_F(EditsThatCountTest, EveryYesNoPairMarksThePlanWhenItsAnswerChanges) {
    static const QRegularExpression pairName(QStringLiteral(R"(^(\w+)\(([01])\)$)"));
    std::map<QString, std::array<QRadioButton*, 2>> pairs;
    for (QRadioButton* button : w->findChildren<QRadioButton*>()) {
        const QRegularExpressionMatch m = pairName.match(button->objectName());
        if (m.hasMatch())
            pairs[m.captured(1)][m.captured(2).toInt()] = button;
    }
    QStringList walked;
    for (const auto& [name, pair] : pairs) {
        if (!pair[0] || !pair[1] || pair[0]->parentWidget() != pair[1]->parentWidget())
            continue; // an option array, not a Yes/No pair
        if (name == QLatin1String("OptAvailable"))
            continue; // tax years or dates: the period is stored with its ticks or dates (PeriodFramesTest)
        SCOPED_TRACE(name.toStdString());
        ShowTabOf(pair[1]);
        if (!pair[0]->isEnabled() || !pair[1]->isEnabled() || !pair[1]->isVisible())
            continue; // answered elsewhere first, or fixed by another answer
        walked << name;
        for (QRadioButton* answer :
             {pair[pair[1]->isChecked() ? 0 : 1], pair[pair[1]->isChecked() ? 1 : 0]}) {
            gPlanSaved = true;
            QTest::mouseClick(answer, Qt::LeftButton, {}, QPoint(6, answer->height() / 2));
            boxes.Calls.clear();
            ASSERT_TRUE(answer->isChecked()) << answer->objectName().toStdString();
            EXPECT_FALSE(gPlanSaved) << answer->objectName().toStdString() << " changed the answer unmarked";
        }
    }
    // Those of the shared binding among them.
    for (const char* shared : {"optDisability", "optCHSelected", "optPCPSelected", "optCHIncludeIns",
                               "optCHIncludeRoadTax", "optCHIncludeBreakD", "optPCPIncludeService"})
        EXPECT_TRUE(walked.contains(QLatin1String(shared))) << shared << " was not walked";
}

TEST_F(EditsThatCountTest, EveryNumberBoxMarksThePlanWhenItsNumberChanges) {
    QStringList walked;
    for (QLineEdit* box : w->findChildren<QLineEdit*>()) {
        if (!box->property("storedNumberText").isValid())
            continue; // not a number box bound to the plan
        SCOPED_TRACE(box->objectName().toStdString());
        ShowTabOf(box);
        if (!box->isEnabled() || box->isReadOnly() || !box->isVisible())
            continue;
        walked << box->objectName();
        gPlanSaved = true;
        const QString other = box->text() == QLatin1String("7") ? QStringLiteral("8") : QStringLiteral("7");
        plantest::Type(box, other);
        boxes.Calls.clear();
        EXPECT_FALSE(gPlanSaved) << "a new number went unmarked";
    }
    for (const char* box : {"txtInsurance", "txtMaintenance", "txtBusinessMiles", "txtCHMonthlyCharge"})
        EXPECT_TRUE(walked.contains(QLatin1String(box))) << box << " was not walked";
}

} // namespace

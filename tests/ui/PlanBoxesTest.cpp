// Every editable box of the plan window and its prices dialog, walked as a user walks it: a box entered and
// left, or a drop-down opened and closed with Escape, changes nothing; a value typed is the value shown
// once the box is left, and the same value comes back when the plan is saved and reopened, unless the box
// refused it with a message.

#include "tests/ui/PlanKeepingFixture.h"
#include "tests/ui/PlanWindowValues.h"
#include "ui/plan/frmAccessories.h"

#include <QAbstractItemView>
#include <QTabWidget>

namespace uitest {
namespace {

class PlanBoxesTest : public PlanKeepingTest {
protected:
    // A saved plan opened from the list, in the active window, so the focus moves as the user moves it.
    frmVehicle& OpenStoredPlan() {
        planId = StorePlan(QStringLiteral("Acme Ltd"), QStringLiteral("AC-1"), QStringLiteral("Jo Bloggs"));
        OpenPlan(planId);
        frmVehicle& w = PlanWindow();
        QApplication::setActiveWindow(w.window());
        return w;
    }
    // The controls a user can change, tab by tab, in the order they are laid out.
    static QList<QWidget*> EditableControls(QWidget& page) {
        QList<QWidget*> controls;
        for (QWidget* c : page.findChildren<QWidget*>()) {
            if (!c->isVisible() || !c->isEnabled() || c->objectName().isEmpty() ||
                c->objectName().startsWith(QLatin1String("qt_")))
                continue;
            if (auto* box = qobject_cast<QLineEdit*>(c);
                box && !box->isReadOnly() && !qobject_cast<QComboBox*>(box->parentWidget()) &&
                !qobject_cast<QAbstractSpinBox*>(box->parentWidget()))
                controls << c;
            else if (qobject_cast<QComboBox*>(c) || qobject_cast<QDateEdit*>(c))
                controls << c;
        }
        return controls;
    }

    // Into the control and out again with Tab; a drop-down is opened and closed with Escape first.
    static void EnterAndLeave(QWidget* control) {
        control->setFocus(Qt::TabFocusReason);
        QCoreApplication::processEvents();
        if (auto* combo = qobject_cast<QComboBox*>(control)) {
            combo->showPopup();
            QCoreApplication::processEvents();
            QTest::keyClick(combo->view(), Qt::Key_Escape);
            QCoreApplication::processEvents();
        }
        if (QWidget* now = QApplication::focusWidget())
            QTest::keyClick(now, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    // Each tab's controls entered and left: the plan stays saved and no box shows.
    void WalkUnchanged(frmVehicle& w, QStringList& walked) {
        for (int tab = 0; tab < w.SSTab1->count(); ++tab) {
            w.SSTab1->setCurrentIndex(tab);
            QCoreApplication::processEvents();
            EXPECT_TRUE(gPlanSaved) << "the focus left for tab " << tab << ", the plan is unsaved";
            gPlanSaved = true;
            for (QWidget* control : EditableControls(*w.SSTab1->widget(tab))) {
                if (!control->isVisible() || !control->isEnabled())
                    continue;
                SCOPED_TRACE(control->objectName().toStdString());
                EnterAndLeave(control);
                walked << control->objectName();
                EXPECT_TRUE(gPlanSaved) << "entered and left, the plan is unsaved";
                EXPECT_EQ(Prompts(), QStringList{});
                boxes.Calls.clear();
                gPlanSaved = true;
                w.SSTab1->setCurrentIndex(tab);
            }
        }
    }

    int planId = 0;
};

TEST_F(PlanBoxesTest, EveryBoxEnteredAndLeftUnchangedLeavesThePlanSaved) {
    frmVehicle& w = OpenStoredPlan();
    ASSERT_TRUE(gPlanSaved);
    QStringList walked;
    WalkUnchanged(w, walked);
    for (const char* name : {"cmbEmployersName", "cmbCorpTax", "cmbTax", "txtInsurance", "dtpRegDate",
                             "txtContAnnualCosts", "txtCapitalCost"})
        EXPECT_TRUE(walked.contains(QLatin1String(name))) << name << " was not walked";

    // The prices dialog's boxes, then OK with nothing changed.
    QStringList inDialog;
    script.push_back({QStringLiteral("frmAccessories"), [&](QDialog& d) {
                          for (QWidget* control : EditableControls(d)) {
                              SCOPED_TRACE(control->objectName().toStdString());
                              EnterAndLeave(control);
                              inDialog << control->objectName();
                              EXPECT_EQ(Prompts(), QStringList{});
                              boxes.Calls.clear();
                          }
                          Click(Child<QPushButton>(d, "cmdOK"));
                      }});
    w.SSTab1->setCurrentIndex(pwtMain);
    w.cmdPrice->click();
    EXPECT_TRUE(inDialog.contains(QStringLiteral("txtVehicleListPriceActual")));
    // The stored car is held before the period: its one purchase date is the original one, in dtpDate, and
    // the purchase date box shows it locked.
    EXPECT_TRUE(inDialog.contains(QStringLiteral("dtpDate")));
    EXPECT_FALSE(inDialog.contains(QStringLiteral("dtpPurchased")));
    EXPECT_TRUE(gPlanSaved) << "the prices dialog left unchanged made the plan unsaved";

    boxes.Calls.clear();
    Menu("mnuClose");
    EXPECT_FALSE(Prompts().contains(kSaveQuestion));
    EXPECT_FALSE(PlanWindowShown());
}

// A number typed into each box of the window is shown as typed once the box is left (in its own format),
// or refused with a message; saved and reopened, every box shows again what it showed.
TEST_F(PlanBoxesTest, EveryBoxKeepsWhatItShowsThroughSaveAndReopen) {
    frmVehicle& w = OpenStoredPlan();
    QStringList walked;
    for (int tab = 0; tab < w.SSTab1->count(); ++tab) {
        w.SSTab1->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        for (QWidget* control : EditableControls(*w.SSTab1->widget(tab))) {
            auto* box = qobject_cast<QLineEdit*>(control);
            if (!box || !box->isVisible() || !box->isEnabled())
                continue;
            SCOPED_TRACE(box->objectName().toStdString());
            walked << box->objectName();
            box->setFocus(Qt::TabFocusReason);
            box->selectAll();
            QTest::keyClicks(box, QStringLiteral("12.5"));
            const QString typed = box->text();
            QTest::keyClick(box, Qt::Key_Tab);
            QCoreApplication::processEvents();
            if (boxes.Calls.empty()) {
                EXPECT_TRUE(SameValue(box->text(), typed))
                    << "typed \"" << typed.toStdString() << "\", shown \"" << box->text().toStdString()
                    << "\"";
            }
            boxes.Calls.clear();
            w.SSTab1->setCurrentIndex(tab);
        }
    }
    for (const char* name : {"txtInsurance", "txtMPG", "txtBusinessMiles", "txtPriceOfPetrol"})
        EXPECT_TRUE(walked.contains(QLatin1String(name))) << name << " was not walked";

    const QMap<QString, QString> before = Shown(w);
    ExpectSaveDialog();
    Menu("mnuSave");
    ASSERT_TRUE(gPlanSaved);
    Menu("mnuClose");
    OpenPlan(planId);
    const QMap<QString, QString> after = Shown(PlanWindow());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_TRUE(SameValue(after.value(it.key()), it.value()))
            << it.key().toStdString() << ": \"" << it.value().toStdString() << "\" came back as \""
            << after.value(it.key()).toStdString() << "\"";
    gPlanSaved = true;
}

// The road tax is the duty worked out for the car and its period, shown and never typed.
TEST_F(PlanBoxesTest, TheRoadTaxBoxShowsTheDutyAndTakesNoTyping) {
    frmVehicle& w = OpenStoredPlan();
    w.SSTab1->setCurrentIndex(pwtMain);
    const QString duty = w.txtRoadTax->text();
    w.txtRoadTax->setFocus(Qt::TabFocusReason);
    w.txtRoadTax->selectAll();
    QTest::keyClicks(w.txtRoadTax, QStringLiteral("466.67"));
    QTest::keyClick(w.txtRoadTax, Qt::Key_Tab);
    EXPECT_TRUE(w.txtRoadTax->isReadOnly());
    EXPECT_EQ(w.txtRoadTax->text(), duty);
    EXPECT_TRUE(gPlanSaved);
}

} // namespace
} // namespace uitest

// The User, Employer and Employee, and Contributions and Fuel tabs of the plan entry window, driven as
// a user would: typing into boxes, choosing options and moving the focus on.

#include "core/Globals.h"
#include "model/clsCusAssumptions.h"
#include "model/clsCustomer.h"
#include "model/clsFirm.h"
#include "model/clsQuote.h"
#include "model/clsSystemAssumptions.h"
#include "model/clsTVN.h"
#include "model/clsVehicle.h"
#include "runtime/db/Database.h"
#include "tests/model/PlanFixture.h"
#include "tests/ui/PlanTabFixture.h"
#include "tests/ui/Screenshot.h"
#include "ui/common/FormHelpers.h"
#include "ui/common/ModalRunner.h"
#include "ui/plan/AccessoriesDialogAccess.h"
#include "ui/plan/frmVehicle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

namespace {

using rt::ui::Icon;

struct CountingPricesDialog : ui::AccessoriesDialogPort {
    int updates = 0;
    void UpdateAllSubs() override {}
    void CheckAccTotal() override { ++updates; }
    void RefreshPlanValues() override {}
    void Unload() override {}
};

// Replaces what the control holds by typing text (nothing typed empties it).
void Type(QWidget* control, const QString& text) {
    QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(control, Qt::Key_Backspace);
    QTest::keyClicks(control, text);
}
void SendFocus(QWidget* control, QEvent::Type type) {
    QFocusEvent event(type, Qt::TabFocusReason);
    QCoreApplication::sendEvent(control, &event);
}
void Leave(QWidget* control) {
    SendFocus(control, QEvent::FocusOut);
}
QStringList Items(const QComboBox* combo) {
    QStringList items;
    for (int i = 0; i < combo->count(); ++i)
        items << combo->itemText(i);
    return items;
}

class PlanTabsTest : public modeltest::PlanFixture {
protected:
    void SetUp() override {
        PlanFixture::SetUp();
        ui::SetAccessoriesDialogPort(&prices);
        gNewPlanLoading = false;
        modeltest::FillPlan(NewPlanner());
        w = &frmVehicle::Instance();
        gPlanSaved = true;
    }
    void TearDown() override {
        gPlanSaved = true;
        w->CloseWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::SetAccessoriesDialogPort(nullptr);
        PlanFixture::TearDown();
    }
    clsCusAssumptions& Terms() { return gPlanner->Customer().Quote().Assumptions(); }
    // The prompt and title of every box shown since the last call.
    QStringList TakeBoxes() { return plantest::TakeBoxes(boxes); }

    CountingPricesDialog prices;
    frmVehicle* w = nullptr;
};

TEST_F(PlanTabsTest, UserDetailsStoreTheirTextAndThePostCodeInCapitals) {
    Type(w->txtPostCode, QStringLiteral("ab1 2cd"));
    EXPECT_EQ(w->txtPostCode->text(), QStringLiteral("AB1 2CD"));
    EXPECT_EQ(w->txtPostCode->cursorPosition(), 7);
    EXPECT_EQ(gPlanner->Firm().PostCode(), QStringLiteral("AB1 2CD"));
    EXPECT_FALSE(gPlanSaved);

    gPlanSaved = true;
    Type(w->txtWebAddress, QStringLiteral("www.example.co.uk"));
    EXPECT_EQ(gPlanner->Firm().Web(), QStringLiteral("www.example.co.uk"));
    EXPECT_FALSE(gPlanSaved);

    w->SSTab1->setCurrentIndex(pwtMain);
    SendFocus(w->txtUserName, QEvent::FocusIn);
    EXPECT_EQ(w->SSTab1->currentIndex(), pwtUser);
}

// The VAT, capital allowance and expensive-car boxes show the law's rates the figures use for the plan's
// tax years, read-only, with the years named below; what the stored rates row holds is neither shown nor
// changed. A car bought on 1 May 2008 for 6 April 2008 to 5 April 2011: VAT 2008/09 (239 days at 17.5 %,
// 126 at 15 % from 1 December 2008) 16.64 %; 2009/10 (270 days at 15 %, 95 at 17.5 % from 1 January 2010)
// 15.65 %; 2010/11 (273 days at 17.5 %, 92 at 20 % from 4 January 2011) 18.13 %. Writing-down allowance
// 20 % a year from April 2008 (CAA 2001 s.56 as amended by FA 2008); bought before April 2009, the car is
// under the expensive-car rules, whose limit is 12,000 (CAA 2001 s.74 as it stood). A car on contract hire
// has no allowance.
TEST_F(PlanTabsTest, UserTabShowsTheLawsRatesOfThePlansTaxYears) {
    clsVehicle& car = gPlanner->Customer().Quote().Vehicle();
    car.setCarAvailableFrom(QDate(2008, 4, 6));
    car.setCarAvailableTo(QDate(2011, 4, 5));
    car.setExistingCar(false);
    car.setRegDate(QDate(2008, 5, 1));
    car.setDatePurchased(QDate(2008, 5, 1));
    Terms().setCHSelected(false);
    clsSystemAssumptions& row = gPlanner->Assumptions();
    row.setVatRate(12.5f);
    row.setCapitalAllowances(40);
    row.setExpensiveCarLimit(80000);
    w->SSTab1->setCurrentIndex(pwtMain);
    w->SSTab1->setCurrentIndex(pwtUser);

    EXPECT_EQ(w->txtVAT->text(), QStringLiteral("16.64, 15.65, 18.13"));
    EXPECT_EQ(w->txtVAT->toolTip(), QStringLiteral("16.64, 15.65, 18.13% (2008/09 to 2010/11)"));
    EXPECT_EQ(w->txtCapitalAllowances->text(), QStringLiteral("20"));
    EXPECT_EQ(w->txtExpensiveCarLimit->text(), QStringLiteral("12,000.00"));
    EXPECT_EQ(w->lblLawRates->text(),
              QStringLiteral("The law's rates of 2008/09 to 2010/11, as the figures use them"));
    for (QLineEdit* box : {w->txtVAT, w->txtCapitalAllowances, w->txtExpensiveCarLimit}) {
        const QString shown = box->text();
        EXPECT_TRUE(box->isReadOnly()) << box->objectName().toStdString();
        box->setFocus();
        QTest::keyClicks(box, "15");
        EXPECT_EQ(box->text(), shown) << box->objectName().toStdString();
    }
    EXPECT_FLOAT_EQ(row.VatRate(), 12.5f);
    EXPECT_FLOAT_EQ(row.CapitalAllowances(), 40);
    EXPECT_DOUBLE_EQ(row.ExpensiveCarLimit(), 80000);
    EXPECT_TRUE(gPlanSaved);

    Terms().setCHSelected(true);
    w->SSTab1->setCurrentIndex(pwtMain);
    w->SSTab1->setCurrentIndex(pwtUser);
    EXPECT_EQ(w->txtCapitalAllowances->text(), QStringLiteral("None"));
    EXPECT_EQ(w->txtCapitalAllowances->toolTip(), QStringLiteral("None: the car is on contract hire"));
    EXPECT_TRUE(ErrorReports().isEmpty());
}

TEST_F(PlanTabsTest, FuelPricesStorePoundsAndWarnOnLeavingOutsideTenToThreeHundredPence) {
    struct Row {
        const char* typed;
        float stored;
        const char* shown; // after leaving
        const char* warning;
    };
    const Row rows[] = {
        {"125.9", 1.259f, "125.90", nullptr},
        {"10", 0.1f, "10.00", "The fuel rate must be greater than 10p | Error"},
        {"10.01", 0.1001f, "10.01", nullptr},
        {"300", 3.0f, "300.00", nullptr},
        {"300.5", 3.005f, "300.50", "The fuel rate must be less than 300p | Error"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        Type(w->txtPriceOfPetrol, QString::fromLatin1(r.typed));
        EXPECT_FLOAT_EQ(gPlanner->Assumptions().Petrol(), r.stored);
        TakeBoxes();
        Leave(w->txtPriceOfPetrol);
        EXPECT_EQ(w->txtPriceOfPetrol->text(), QString::fromLatin1(r.shown));
        EXPECT_EQ(TakeBoxes(), r.warning ? QStringList{QString::fromUtf8(r.warning)} : QStringList{});
    }

    // Text that is no number is refused at the keystroke and the box starts again from 0.
    Type(w->txtPriceOfDiesel, QStringLiteral("12x"));
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].prompt, QStringLiteral("Invalid entry"));
    EXPECT_EQ(boxes.Calls[0].title, QStringLiteral("Error- 13"));
    EXPECT_EQ(boxes.Calls[0].icon, Icon::Critical);
    EXPECT_EQ(w->txtPriceOfDiesel->text(), QStringLiteral("0"));
    EXPECT_FLOAT_EQ(gPlanner->Assumptions().Diesel(), 0);
    TakeBoxes();

    // Emptying keeps the plan saved; the "0" written on leaving does not.
    gPlanSaved = true;
    Type(w->txtPriceOfPetrol, QString());
    EXPECT_TRUE(gPlanSaved);
    EXPECT_FLOAT_EQ(gPlanner->Assumptions().Petrol(), 0);
    Leave(w->txtPriceOfPetrol);
    EXPECT_EQ(TakeBoxes(), QStringList{QStringLiteral("The fuel rate must be greater than 10p | Error")});
    EXPECT_EQ(w->txtPriceOfPetrol->text(), QStringLiteral("0.00"));
    EXPECT_FALSE(gPlanSaved);
}

TEST_F(PlanTabsTest, EmployerNameIsCutTo35AndLeavingTheNamesSetsTheCaption) {
    const QString forty = QStringLiteral("Northern Engineering and Haulage Co Ltd.");
    ASSERT_EQ(forty.size(), 40);
    Type(w->cmbEmployersName, forty);
    EXPECT_EQ(w->cmbEmployersName->currentText(), forty.left(35));
    EXPECT_EQ(gPlanner->Customer().CustomerName(), forty.left(35));

    Type(w->cmbEmployersName, QStringLiteral("A"));
    Type(w->txtEmployeesName, QStringLiteral("B"));
    Type(w->txtEmployersRef, QStringLiteral("R1"));
    Leave(w->txtEmployeesName);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Company Car Plan for A & B  Ref. R1"));
    EXPECT_EQ(gPlanner->Customer().CustomerRef(), QStringLiteral("R1"));

    w->SSTab1->setCurrentIndex(pwtMain);
    SendFocus(w->cmbEmployersName, QEvent::FocusIn);
    EXPECT_EQ(w->SSTab1->currentIndex(), pwtEmployer);
}

TEST_F(PlanTabsTest, CorporationTaxTypedKeyByKeyJoinsTheListAndBadTextIsRefused) {
    const QStringList before = Items(w->cmbCorpTax);
    Type(w->cmbCorpTax, QStringLiteral("18.5"));
    EXPECT_EQ(Items(w->cmbCorpTax), before + QStringList({"1", "18", "18.", "18.5"}));
    EXPECT_FLOAT_EQ(gPlanner->Customer().EmCorpTax(), 18.5f);

    Type(w->cmbCorpTax, QStringLiteral("19"));
    EXPECT_EQ(Items(w->cmbCorpTax).size(), before.size() + 4); // "1" is there already
    EXPECT_FLOAT_EQ(gPlanner->Customer().EmCorpTax(), 19);

    gPlanSaved = true;
    w->cmbCorpTax->textActivated(QStringLiteral("22.5"));
    EXPECT_FLOAT_EQ(gPlanner->Customer().EmCorpTax(), 22.5f);
    EXPECT_FALSE(gPlanSaved);

    // Text that is no number: the input error, and the box and the plan back to the rate from before the
    // typing, the saved flag too, whatever the keys on the way stored ("2" of "2x"); nothing joins the list.
    Type(w->cmbCorpTax, QStringLiteral("22.5"));
    Leave(w->cmbCorpTax);
    gPlanSaved = true;
    const int count = w->cmbCorpTax->count();
    for (const char* typed : {"x", "2x", "22.x"}) {
        SCOPED_TRACE(typed);
        TakeBoxes();
        Type(w->cmbCorpTax, QString::fromLatin1(typed));
        EXPECT_EQ(TakeBoxes(), QStringList{QStringLiteral("Invalid entry | Error- 13")});
        EXPECT_EQ(w->cmbCorpTax->currentText(), QStringLiteral("22.5"));
        EXPECT_EQ(w->cmbCorpTax->count(), count);
        EXPECT_FLOAT_EQ(gPlanner->Customer().EmCorpTax(), 22.5f);
        EXPECT_TRUE(gPlanSaved);
        Leave(w->cmbCorpTax);
    }

    // A number beyond single precision: the overflow is shown, the last rate kept.
    Type(w->cmbCorpTax, QStringLiteral("5"));
    TakeBoxes();
    w->cmbCorpTax->setEditText(QStringLiteral("1") + QString(40, QChar('0')));
    EXPECT_EQ(TakeBoxes(), QStringList{QStringLiteral("Error: Overflow | Error- 6")});
    EXPECT_FLOAT_EQ(gPlanner->Customer().EmCorpTax(), 5);
    EXPECT_TRUE(ErrorReports().isEmpty());

    // Emptied and left, the box shows again the rate the plan keeps and uses.
    gPlanSaved = true;
    w->cmbCorpTax->setEditText(QString());
    Leave(w->cmbCorpTax);
    EXPECT_EQ(w->cmbCorpTax->currentText(), QStringLiteral("5"));
    EXPECT_FLOAT_EQ(gPlanner->Customer().EmCorpTax(), 5);
    EXPECT_TRUE(gPlanSaved);
}

TEST_F(PlanTabsTest, DepreciationRateIsFilteredCappedAt100AndRecomputesTheResidual) {
    Type(w->txtDepRate, QStringLiteral("150"));
    EXPECT_EQ(w->txtDepRate->text(), QStringLiteral("100"));
    EXPECT_FLOAT_EQ(gPlanner->Customer().EmDepreciation(), 100);

    Type(w->txtDepRate, QStringLiteral("25"));
    QTest::keyClicks(w->txtDepRate, QStringLiteral("a"));
    EXPECT_EQ(w->txtDepRate->text(), QStringLiteral("25")); // a letter is ignored
    EXPECT_FLOAT_EQ(gPlanner->Customer().EmDepreciation(), 25);

    w->optDepreciationType[1]->click();
    EXPECT_TRUE(gPlanner->Customer().EmReducingBalance());
    EXPECT_FALSE(gPlanner->Customer().EmStraightLine());
    EXPECT_EQ(TakeBoxes(), QStringList());
}

TEST_F(PlanTabsTest, IncomeTaxKeepsTheLastNumberAndWarnsOnLeavingWithText) {
    Type(w->cmbTax, QStringLiteral("40"));
    gPlanSaved = true;
    Type(w->cmbTax, QStringLiteral("x"));
    EXPECT_FLOAT_EQ(Terms().IncomeTax(), 40);
    EXPECT_TRUE(gPlanSaved); // the plan keeps its rate, so nothing is left to save
    Leave(w->cmbTax);
    ASSERT_EQ(boxes.Calls.size(), 1u);
    EXPECT_EQ(boxes.Calls[0].prompt, QStringLiteral("Marginal Tax must be numeric"));
    EXPECT_EQ(boxes.Calls[0].icon, Icon::Exclamation);
    // The box shows again the rate kept and used, and the plan is still as saved.
    EXPECT_EQ(w->cmbTax->currentText(), QStringLiteral("40"));
    EXPECT_TRUE(gPlanSaved);

    // Typed over, the keys on the way store rates of their own ("4" of "4x"): refused, the box and the plan
    // go back to the rate from before the typing, and the plan is still as saved.
    TakeBoxes();
    Type(w->cmbTax, QStringLiteral("4x"));
    Leave(w->cmbTax);
    EXPECT_EQ(TakeBoxes(), QStringList{QStringLiteral("Marginal Tax must be numeric | Torvane")});
    EXPECT_EQ(w->cmbTax->currentText(), QStringLiteral("40"));
    EXPECT_FLOAT_EQ(Terms().IncomeTax(), 40);
    EXPECT_TRUE(gPlanSaved);

    // A number beyond single precision is refused with the input error; the last rate stays.
    TakeBoxes();
    w->cmbTax->setEditText(QStringLiteral("1") + QString(40, QChar('0')));
    EXPECT_EQ(TakeBoxes(), QStringList{QStringLiteral("Error: Overflow | Error- 6")});
    EXPECT_FLOAT_EQ(Terms().IncomeTax(), 40);
    EXPECT_TRUE(ErrorReports().isEmpty());
}

TEST_F(PlanTabsTest, InformationButtonsShowTheirWindows) {
    ui::NonBlockingModalRunner runner;
    const std::pair<QPushButton*, const char*> rows[] = {
        {w->cmdDefaultInfoEmployeeTab, "Employer Employee Default Settings"},
        {w->cmdDisability, "Employee with a disability"},
        {w->cmdContributions, "Capital Contributions from Employee"},
        {w->cmdAdvisoryRates, "HMRC Advisory Fuel Rates"},
        {w->cmdFuelCharge, "Fuel Scale Charges"},
        {w->cmdRates, "Statutory Mileage Rates"},
    };
    for (const auto& [button, title] : rows) {
        SCOPED_TRACE(title);
        const qsizetype before = runner.Shown.size();
        button->click();
        ASSERT_EQ(runner.Shown.size(), before + 1);
        ASSERT_TRUE(runner.Shown.last());
        EXPECT_EQ(runner.Shown.last()->windowTitle(), QString::fromLatin1(title));
        runner.Shown.last()->close();
    }
}

TEST_F(PlanTabsTest, VatRegistrationRefreshesPricesAndDisabilityWarnsForAnAutomatic) {
    const int before = prices.updates;
    w->optVATRegistered[1]->click();
    EXPECT_TRUE(gPlanner->Customer().VatRegistered());
    EXPECT_EQ(prices.updates, before + 1);

    gPlanner->Customer().Quote().Vehicle().setTransmission(QStringLiteral("Manual"));
    w->optDisability[1]->click();
    EXPECT_TRUE(gPlanner->Customer().Disability());
    EXPECT_EQ(TakeBoxes(), QStringList{});

    w->optDisability[0]->click();
    gPlanner->Customer().Quote().Vehicle().setTransmission(QStringLiteral("Automatic"));
    w->optDisability[1]->click();
    EXPECT_EQ(TakeBoxes(),
              QStringList{QStringLiteral(
                  "The employee can benefit from using the CO2 value from a manual car equivalent | "
                  "Benefit")});
}

TEST_F(PlanTabsTest, SetAsDefaultWritesTheDefaultsRowAndSaysSoUntilTheFocusLeaves) {
    Type(w->cmbTax, QStringLiteral("45"));
    Type(w->cmbCorpTax, QStringLiteral("21"));
    Type(w->txtDepRate, QStringLiteral("30"));
    w->optDepreciationType[1]->click();
    w->optVATRegistered[1]->click();
    w->cmdDetailDefaults->click();
    EXPECT_EQ(w->cmdDetailDefaults->text(), QStringLiteral("Default set"));
    const QVariantMap row = modeltest::RowOf(*Db(), QStringLiteral("SELECT * FROM tblEmployerEmployee"));
    EXPECT_EQ(row.value("EDefaultID").toInt(), 1);
    EXPECT_EQ(row.value("EEmployerName").toString(), QStringLiteral("Employer(1)"));
    EXPECT_EQ(row.value("EEmployeeName").toString(), QStringLiteral("Employee(1)"));
    EXPECT_DOUBLE_EQ(row.value("EMarginalTaxRate").toDouble(), 45);
    EXPECT_DOUBLE_EQ(row.value("EEmployersTaxRate").toDouble(), 21);
    EXPECT_DOUBLE_EQ(row.value("EDepreciationRate").toDouble(), 30);
    EXPECT_TRUE(row.value("EReducingBalance").toBool());
    EXPECT_TRUE(row.value("ERegisteredforVat").toBool());

    Leave(w->cmdDetailDefaults);
    EXPECT_EQ(w->cmdDetailDefaults->text(), QStringLiteral("Set as default"));

    // A store that fails is reported and the caption does not claim it.
    Db()->Execute(QStringLiteral("DROP TABLE tblEmployerEmployee"));
    w->cmdDetailDefaults->click();
    EXPECT_EQ(ErrorReports().size(), 1);
    EXPECT_EQ(w->cmdDetailDefaults->text(), QStringLiteral("Set as default"));
}

TEST_F(PlanTabsTest, CapitalContributionAbove5000IsCutOnLeaving) {
    struct Row {
        const char* typed;
        const char* shown;
        double stored;
        bool warned;
    };
    const Row rows[] = {
        {"6000", "5,000.00", 5000, true}, {"5000", "5,000.00", 5000, false}, {"", "0.00", 0, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        TakeBoxes();
        Type(w->txtCapitalCost, QString::fromLatin1(r.typed));
        Leave(w->txtCapitalCost);
        EXPECT_EQ(w->txtCapitalCost->text(), QString::fromLatin1(r.shown));
        EXPECT_DOUBLE_EQ(Terms().EmpContCapitalcosts(), r.stored);
        const QStringList shown = TakeBoxes();
        EXPECT_EQ(shown.size(), r.warned ? 1 : 0);
        if (r.warned) {
            EXPECT_EQ(shown[0],
                      QStringLiteral("The maximum allowed for Contribution to capital costs is £5,000 "
                                     "please amend | Maximum limit exceeded"));
        }
    }
}

// A rate the box takes is shown, stored in pounds and sets the rate method; one outside 1p to 300p is
// refused on leaving with a box and the rate the plan keeps is shown again. Paying nothing a mile is the
// No beside the actual costs, so 0 and an emptied box are refused too.
TEST_F(PlanTabsTest, MileageRatesStorePoundsSetTheRateMethodAndRefuseRatesOutOfBounds) {
    struct Row {
        bool ownCar;
        const char* typed;
        const char* shown; // once left
        float stored;      // from 30p before
        const char* warning;
    };
    const Row rows[] = {
        {false, "45", "45", 0.45f, nullptr},
        {true, "45", "45", 0.45f, nullptr},
        {true, "300", "300", 3.0f, nullptr},
        {true, "12.5", "12.5", 0.125f, nullptr},
        {false, "1", "30", 0.3f, "The mileage rate must be greater than 1p | Invalid Entry"},
        {true, "301", "30", 0.3f, "The mileage rate must be less than 300p | Invalid Entry"},
        {false, "0", "30", 0.3f, "The mileage rate must be greater than 1p | Invalid Entry"},
        {true, "0", "30", 0.3f, "The mileage rate must be greater than 1p | Invalid Entry"},
        {true, "", "30", 0.3f, "The mileage rate must be greater than 1p | Invalid Entry"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.ownCar ? "own car " : "company car ") + r.typed);
        const OptionPair& pair = r.ownCar ? w->optEROCBusinessActualCost : w->optERCCBusinessActualCost;
        QLineEdit* box = r.ownCar ? w->txtEROCBusinessMileageRate : w->txtERCCBusinessMileageRate;
        const auto rate = [&] {
            return r.ownCar ? Terms().EROCBusinessMileageRate() : Terms().ERCCBusinessMileageRate();
        };
        pair[1]->click(); // actual cost: rate box "0", method "True"
        EXPECT_EQ(box->text(), QStringLiteral("0"));
        Type(box, QStringLiteral("30"));
        Leave(box);
        ASSERT_FLOAT_EQ(rate(), 0.3f);
        EXPECT_FALSE(pair[1]->isChecked());
        gPlanSaved = true;
        TakeBoxes();
        Type(box, QString::fromLatin1(r.typed));
        Leave(box);
        EXPECT_EQ(TakeBoxes(), r.warning ? QStringList{QString::fromLatin1(r.warning)} : QStringList{});
        EXPECT_EQ(box->text(), QString::fromLatin1(r.shown));
        EXPECT_FLOAT_EQ(rate(), r.stored);
        EXPECT_EQ(r.ownCar ? Terms().EROCBusinessActualCost() : Terms().ERCCBusinessActualCost(),
                  QStringLiteral("0"));
        EXPECT_FALSE(pair[0]->isChecked() || pair[1]->isChecked());
        // A refused rate changes nothing, though the keys on the way to 301 stored 3p and 30p.
        EXPECT_EQ(gPlanSaved, r.warning != nullptr);
    }
}

// A rate refused where the plan paid the actual cost, or nothing, puts that choice back with the plan's
// rate of 0 and its saved flag: the 5p and 50p stored on the way to 500 are gone.
TEST_F(PlanTabsTest, ARefusedMileageRateLeavesThePlanAsTheFocusFoundIt) {
    struct Row {
        bool ownCar;
        bool actualCost; // Yes, else No
        const char* typed;
    } rows[] = {{false, true, "500"}, {true, true, "500"}, {true, false, "500"}, {false, false, "0.5"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.ownCar ? "own car, " : "company car, ") +
                     (r.actualCost ? "Yes, " : "No, ") + r.typed);
        const OptionPair& pair = r.ownCar ? w->optEROCBusinessActualCost : w->optERCCBusinessActualCost;
        QLineEdit* box = r.ownCar ? w->txtEROCBusinessMileageRate : w->txtERCCBusinessMileageRate;
        const auto method = [&] {
            return r.ownCar ? Terms().EROCBusinessActualCost() : Terms().ERCCBusinessActualCost();
        };
        const auto rate = [&] {
            return r.ownCar ? Terms().EROCBusinessMileageRate() : Terms().ERCCBusinessMileageRate();
        };
        pair[r.actualCost ? 1 : 0]->click();
        const QString chosen = r.actualCost ? QStringLiteral("True") : QStringLiteral("False");
        ASSERT_EQ(method(), chosen);
        gPlanSaved = true;
        TakeBoxes();
        Type(box, QString::fromLatin1(r.typed));
        Leave(box);
        EXPECT_EQ(TakeBoxes().size(), 1);
        EXPECT_EQ(box->text(), QStringLiteral("0"));
        EXPECT_EQ(method(), chosen);
        EXPECT_EQ(rate(), 0.0f);
        EXPECT_EQ(pair[1]->isChecked(), r.actualCost);
        EXPECT_EQ(pair[0]->isChecked(), !r.actualCost);
        EXPECT_TRUE(gPlanSaved);
    }
}

TEST_F(PlanTabsTest, AdvisoryTickLocksTheAdvisoryRateAndExcludesDispensation) {
    gPlanner->Customer().Quote().Vehicle().setFuel(QStringLiteral("Diesel"));
    gPlanner->Customer().Quote().Vehicle().setCubicCapacity(1800);
    w->optDispensation[1]->click();
    w->chkAdvisoryFuel->click();
    EXPECT_EQ(w->txtERCCBusinessMileageRate->text(), QStringLiteral("11.00"));
    EXPECT_TRUE(w->txtERCCBusinessMileageRate->isReadOnly());
    EXPECT_FLOAT_EQ(Terms().ERCCBusinessMileageRate(), 0.11f);
    EXPECT_EQ(Terms().ERCCBusinessActualCost(), QStringLiteral("0"));
    EXPECT_TRUE(w->optDispensation[0]->isChecked());
    EXPECT_FALSE(Terms().ERCCDispensation());
    EXPECT_TRUE(Terms().ERCCAdvisory());

    // Actual cost clears the tick and chooses no dispensation.
    w->optERCCBusinessActualCost[1]->click();
    EXPECT_FALSE(w->chkAdvisoryFuel->isChecked());
    EXPECT_FALSE(w->txtERCCBusinessMileageRate->isReadOnly());
    EXPECT_EQ(w->txtERCCBusinessMileageRate->text(), QStringLiteral("0"));
    EXPECT_FLOAT_EQ(Terms().ERCCBusinessMileageRate(), 0);
    EXPECT_EQ(Terms().ERCCBusinessActualCost(), QStringLiteral("True"));
    EXPECT_FALSE(Terms().ERCCAdvisory());

    // Dispensation with a rate of 0 fills in the advisory rate, editable.
    TakeBoxes();
    w->optDispensation[1]->click();
    EXPECT_EQ(TakeBoxes(), QStringList{QStringLiteral("As you have not specified an agreed depensation , an "
                                                      "advisory mileage rate has been entered for you. | "
                                                      "Dispensation")});
    EXPECT_EQ(w->txtERCCBusinessMileageRate->text(), QStringLiteral("11.00"));
    EXPECT_FALSE(w->txtERCCBusinessMileageRate->isReadOnly());
    EXPECT_TRUE(Terms().ERCCDispensation());
    EXPECT_TRUE(ErrorReports().isEmpty());
}

// Under the main window's menu bar (File, Report, Tools, Window, Help), each Alt key of the plan window
// reaches one target: a tab or a button.
TEST_F(PlanTabsTest, EachAltKeyReachesOneTarget) {
    QMap<QString, QStringList> targets;
    for (const char* menu : {"&File", "&Report", "&Tools", "&Window", "&Help"})
        targets[QKeySequence::mnemonic(QString::fromLatin1(menu)).toString()] << QString::fromLatin1(menu);
    for (int i = 0; i < w->SSTab1->count(); ++i)
        targets[QKeySequence::mnemonic(w->SSTab1->tabText(i)).toString()] << w->SSTab1->tabText(i);
    for (QAbstractButton* button : w->findChildren<QAbstractButton*>())
        targets[QKeySequence::mnemonic(button->text()).toString()] << button->text();
    targets.remove(QString());
    for (auto it = targets.cbegin(); it != targets.cend(); ++it)
        EXPECT_EQ(it.value().size(), 1)
            << it.key().toStdString() << ": " << it.value().join(", ").toStdString();
}

// The rate box and the "AMAP" box share one place: what lies there on screen is the one the tick says.
TEST_F(PlanTabsTest, StatutoryRatesHideTheOwnCarRateBoxUntilCleared) {
    w->Show();
    w->SSTab1->setCurrentIndex(pwtContributions);
    QApplication::processEvents();
    QWidget* frame = w->txtEROCBusinessMileageRate->parentWidget();
    const QPoint place = w->txtEROCBusinessMileageRate->geometry().center();
    const auto atPlace = [&] {
        QApplication::processEvents();
        return frame->childAt(place);
    };
    EXPECT_EQ(atPlace(), w->txtEROCBusinessMileageRate);
    Type(w->txtEROCBusinessMileageRate, QStringLiteral("40"));
    w->chkStatutoryRateApplied->click();
    EXPECT_EQ(atPlace(), w->txtFPCS);
    EXPECT_TRUE(Terms().StatutoryRateApplied());
    EXPECT_FALSE(w->txtEROCBusinessMileageRate->isVisible());
    EXPECT_TRUE(w->txtFPCS->isVisible());
    EXPECT_TRUE(w->lblFPCS->isVisible());
    for (QRadioButton* option : w->optEROCBusinessActualCost) {
        EXPECT_FALSE(option->isEnabled());
        EXPECT_FALSE(option->isChecked());
    }
    EXPECT_EQ(Terms().EROCBusinessActualCost(), QStringLiteral("0"));

    w->chkStatutoryRateApplied->click();
    EXPECT_FALSE(Terms().StatutoryRateApplied());
    EXPECT_EQ(atPlace(), w->txtEROCBusinessMileageRate);
    EXPECT_FALSE(w->txtFPCS->isVisible());
    EXPECT_TRUE(w->txtEROCBusinessMileageRate->isVisible());
    EXPECT_EQ(w->txtEROCBusinessMileageRate->text(), QStringLiteral("40"));
    EXPECT_FALSE(w->lblFPCS->isVisible());
    for (QRadioButton* option : w->optEROCBusinessActualCost)
        EXPECT_TRUE(option->isEnabled() && !option->isChecked());

    // Applied to a loaded plan without the statutory rates, the options keep showing its method.
    Terms().setEROCBusinessActualCost(QStringLiteral("False"));
    w->LoadFPCSCheck();
    EXPECT_TRUE(w->optEROCBusinessActualCost[0]->isChecked());
    EXPECT_EQ(w->txtEROCBusinessMileageRate->text(), QStringLiteral("40"));
    EXPECT_EQ(Terms().EROCBusinessActualCost(), QStringLiteral("False"));
}

TEST_F(PlanTabsTest, CashOffersPutTheirAmountIntoTheGrossCashBox) {
    Terms().setEmpGrossOriginal(5000);
    Terms().setEmpGrossOptionB(750);
    w->OptionB->click();
    EXPECT_EQ(w->txtGrossAnnualCash->text(), QStringLiteral("5,750.00"));
    EXPECT_DOUBLE_EQ(Terms().EmpGrossAnnual(), 5750);
    EXPECT_FALSE(gPlanSaved);
    w->OptionOriginal->click();
    EXPECT_EQ(w->txtGrossAnnualCash->text(), QStringLiteral("5,000.00"));
    EXPECT_DOUBLE_EQ(Terms().EmpGrossAnnual(), 5000);
}

// F1 in the gross cash box opens the page on the cash alternative, which says what is assumed about the
// arrangement, and not the main window's page as well.
TEST_F(PlanTabsTest, F1InTheGrossCashBoxOpensThePageOnTheCashAlternative) {
    std::vector<int> topics;
    ui::SetHelpViewer([&](int topic) { topics.push_back(topic); });
    w->txtGrossAnnualCash->setFocus();
    QTest::keyClick(w->txtGrossAnnualCash, Qt::Key_F1);
    ui::SetHelpViewer({});
    EXPECT_EQ(topics, std::vector<int>{620});
}

// Each private fuel choice is stored and makes the plan unsaved.
TEST_F(PlanTabsTest, PrivateFuelOptionsStoreAndMarkThePlan) {
    const struct {
        OptionPair pair;
        bool (clsCusAssumptions::*stored)() const;
    } rows[] = {{w->optERCCPrivateActualCost, &clsCusAssumptions::ERCCPrivateActualCost},
                {w->optEROCPrivateActualCost, &clsCusAssumptions::EROCPrivateActualCost}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.pair[1]->objectName().toStdString());
        // Each click changes the choice: first away from what is chosen, then back.
        const bool start = r.pair[1]->isChecked();
        for (const bool yes : {!start, start}) {
            gPlanSaved = true;
            r.pair[yes ? 1 : 0]->click();
            EXPECT_EQ((Terms().*r.stored)(), yes);
            EXPECT_FALSE(gPlanSaved);
        }
    }
}

// A loaded plan shows its employer, employee and contributions on the tabs. A folder named by TORVANE_SHOTS
// gets a picture of each of these tabs.
TEST_F(PlanTabsTest, LoadedPlanShowsOnTheTabs) {
    gPlanner->Firm().setFirmName(QStringLiteral("Orchard Advisers"));
    gPlanner->Firm().setPostCode(QStringLiteral("AB1 2CD"));
    gPlanner->Assumptions().setPetrol(1.259f);
    w->GetMainData();
    w->Show();
    EXPECT_EQ(w->txtUserName->text(), QStringLiteral("Orchard Advisers"));
    EXPECT_EQ(w->txtPriceOfPetrol->text(), QStringLiteral("125.90"));
    EXPECT_EQ(w->cmbEmployersName->currentText(), QStringLiteral("Acme Ltd"));
    EXPECT_EQ(w->cmbTax->currentText(), QStringLiteral("40"));
    EXPECT_EQ(w->txtCapitalCost->text(), QStringLiteral("1,000.00"));
    EXPECT_EQ(w->txtGrossAnnualCash->text(), QStringLiteral("5,000.00"));
    EXPECT_TRUE(ErrorReports().isEmpty());
    for (int tab : {pwtUser, pwtEmployer, pwtContributions}) {
        w->SSTab1->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        test_support::Screenshot(*w, QStringLiteral("user-contrib-tab-%1").arg(tab));
        const QStringList cut = test_support::CutOffControls(*w);
        EXPECT_TRUE(cut.isEmpty()) << "tab " << tab << ": " << cut.join(u'\n').toStdString();
    }
}

} // namespace

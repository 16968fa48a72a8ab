#include "calc/clsCalculations.h"
#include "core/Globals.h"
#include "model/ReportRunPort.h"
#include "model/clsCusAssumptions.h"
#include "model/clsCustomer.h"
#include "model/clsQuote.h"
#include "model/clsTVN.h"
#include "model/clsVehicle.h"
#include "tests/model/PlanFixture.h"
#include "tests/ui/PlanTabFixture.h"
#include "tests/ui/Screenshot.h"
#include "ui/common/BoxInput.h"
#include "ui/common/ModalRunner.h"
#include "ui/plan/AccessoriesDialogAccess.h"
#include "ui/plan/frmVehicle.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

class MainTabTest : public plantest::PlanTabFixture {
protected:
    QString RoadTaxNow() { return QString::number(Car().RoadTax(), 'f', 2); }
};

// Days counted to 06/04/2002; the age band is the age by the calendar on 5 April 2002, the end of 2001/02.
TEST_F(MainTabTest, RegistrationDateSetsTheAgeBandTheCo2TickAndTheVatBox) {
    struct Row {
        QDate picked;
        bool floorMessage;
        QDate stored;
        const char* age;
        int32_t days;
        bool co2TickSetAndLocked;
    };
    const Row rows[] = {
        {QDate(1989, 12, 31), true, QDate(1990, 1, 1), "Over 4 Years", 4478, true},
        {QDate(1990, 1, 1), false, QDate(1990, 1, 1), "Over 4 Years", 4478, true},
        {QDate(1997, 12, 31), false, QDate(1997, 12, 31), "Over 4 Years", 1557, true},
        {QDate(1998, 4, 5), false, QDate(1998, 4, 5), "Over 4 Years", 1462, false},
        // Four years old only on 6 April 2002, the day after the year ends.
        {QDate(1998, 4, 6), false, QDate(1998, 4, 6), "Under 4 Years", 1461, false},
        {QDate(1998, 4, 7), false, QDate(1998, 4, 7), "Under 4 Years", 1460, false},
        {QDate(2002, 4, 5), false, QDate(2002, 4, 5), "Under 4 Years", 1, false},
        {QDate(2002, 4, 6), false, QDate(2002, 4, 6), "Not Relevant", 0, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.picked.toString(Qt::ISODate).toStdString());
        w->ChkCo2->setChecked(false);
        w->dtpRegDate->setDate(QDate(2010, 6, 1));
        w->txtVAT->setText(QStringLiteral("17.5"));
        boxes.Calls.clear();
        const int updates = prices.updates;
        gPlanSaved = true;

        w->dtpRegDate->setDate(r.picked);

        ASSERT_EQ(boxes.Calls.size(), r.floorMessage ? 1u : 0u);
        if (r.floorMessage) {
            EXPECT_EQ(boxes.Calls[0].prompt,
                      QStringLiteral("This program covers cars registered from 1990 onwards"));
            EXPECT_EQ(boxes.Calls[0].title, QStringLiteral("Registration date"));
            EXPECT_EQ(boxes.Calls[0].icon, rt::ui::Icon::Exclamation);
        }
        EXPECT_EQ(w->dtpRegDate->date(), r.stored);
        EXPECT_EQ(Car().RegDate(), r.stored);
        EXPECT_EQ(w->txtAge->text(), QString::fromLatin1(r.age));
        EXPECT_EQ(Car().Age(), QString::fromLatin1(r.age));
        EXPECT_EQ(Car().AgeDays(), r.days);
        EXPECT_EQ(w->ChkCo2->isChecked(), r.co2TickSetAndLocked);
        EXPECT_EQ(w->ChkCo2->isEnabled(), !r.co2TickSetAndLocked);
        if (r.co2TickSetAndLocked) {
            EXPECT_EQ(Car().CO2Emission(), 0);
        }
        // Refilled with the law's VAT rates of the car's tax years, 2001/02 to 2021/22: 17.5 %, then
        // weighed by days 16.64 % in 2008/09, 15.65 % in 2009/10 and 18.13 % in 2010/11, then 20 %.
        EXPECT_EQ(w->txtVAT->text(), QStringLiteral("17.5, 16.64, 15.65, 18.13, 20"));
        EXPECT_GT(prices.updates, updates);
        EXPECT_FALSE(gPlanSaved);
        EXPECT_EQ(w->txtRoadTax->text(), RoadTaxNow());
    }

    // Run again on the same date, as the report commands do: no stored value changes, so the plan stays
    // saved.
    gPlanSaved = true;
    w->dtpRegDate_Change();
    EXPECT_TRUE(gPlanSaved);
}

TEST_F(MainTabTest, PreCo2DateLeavesTheTickSetWhenALaterDateUnlocksIt) {
    Type(w->txtCo2, QStringLiteral("140"));
    w->dtpRegDate->setDate(QDate(1997, 12, 31));
    EXPECT_EQ(w->txtCo2->text(), QStringLiteral("No Approved Co2"));
    EXPECT_FALSE(w->txtCo2->isEnabled());
    w->dtpRegDate->setDate(QDate(1998, 1, 1));
    EXPECT_TRUE(w->ChkCo2->isEnabled());
    EXPECT_TRUE(w->ChkCo2->isChecked());
    EXPECT_EQ(w->txtCo2->text(), QStringLiteral("No Approved Co2"));
    EXPECT_EQ(Car().CO2EmissionActual(), 0);

    QTest::mouseClick(w->ChkCo2, Qt::LeftButton);
    EXPECT_EQ(w->txtCo2->text(), QStringLiteral("140"));
    EXPECT_EQ(Car().CO2Emission(), 140);
    EXPECT_FALSE(Car().NoApprovedCo2());
}

TEST_F(MainTabTest, Co2EntryStoresTheFigureAndItsBand) {
    w->dtpRegDate->setDate(QDate(2010, 6, 1));
    struct Row {
        const char* entered;
        bool typed; // false: written by code, as the car selector does
        const char* shown;
        int32_t actual, band;
    };
    const Row rows[] = {
        {"0", true, "0", 0, 0},           {"1", true, "1", 1, 50},         {"50", true, "50", 50, 50},
        {"51", true, "51", 51, 75},       {"75", true, "75", 75, 75},      {"76", true, "76", 76, 99},
        {"99", true, "99", 99, 99},       {"100", true, "100", 100, 100},  {"264", true, "264", 264, 264},
        {"265", true, "265", 265, 265},   {"700", false, "700", 700, 265}, {"1000", false, "1000", 1000, 265},
        {"1001", false, "1001", 1001, 0}, {"-5", false, "-5", -5, 0},
    };
    w->txtCo2->setMaxLength(10); // the selector's longer figures
    for (const Row& r : rows) {
        SCOPED_TRACE(r.entered);
        Type(w->txtCo2, QStringLiteral("123"));
        gPlanSaved = true;
        if (r.typed)
            Type(w->txtCo2, QString::fromLatin1(r.entered));
        else
            w->txtCo2->setText(QString::fromLatin1(r.entered));
        EXPECT_EQ(w->txtCo2->text(), QString::fromLatin1(r.shown));
        EXPECT_EQ(Car().CO2EmissionActual(), r.actual);
        EXPECT_EQ(Car().CO2Emission(), r.band);
        EXPECT_EQ(w->txtRoadTax->text(), RoadTaxNow());
        EXPECT_FALSE(gPlanSaved);
    }
    EXPECT_TRUE(boxes.Calls.empty());
}

// A figure its property cannot hold is refused with a message, never an overflow report, and the box
// goes back to the figure the plan holds. The boxes keep the lengths they are built with.
TEST_F(MainTabTest, NumberTooLargeForItsPropertyIsRefusedAndTheStoredFigureStays) {
    struct Row {
        QLineEdit* box;
        const char* before; // typed first and stored
        const char* text;   // then put in, as a paste or the car selector does
        std::function<double()> stored;
    };
    const Row rows[] = {
        {w->txtCo2, "140", "9e9", [this] { return double(Car().CO2EmissionActual()); }},
        {w->txtBusinessMiles, "1200", "9999999999", [this] { return double(Terms().BusinessMiles()); }},
        {w->txtMPG, "45", "9e99", [this] { return double(Car().MPG()); }},
        {w->txtCubicCapacity, "1598", "9e99", [this] { return double(Car().CubicCapacity()); }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.box->objectName().toStdString());
        Type(r.box, QString::fromLatin1(r.before));
        const double held = r.stored();
        ASSERT_EQ(held, QString::fromLatin1(r.before).toDouble());
        boxes.Calls.clear();
        r.box->setText(QString::fromLatin1(r.text));
        ASSERT_EQ(boxes.Calls.size(), 1u);
        EXPECT_EQ(boxes.Calls[0].prompt, QStringLiteral("This number is too large for the box."));
        EXPECT_EQ(r.box->text(), QString::fromLatin1(r.before));
        EXPECT_EQ(r.stored(), held);
        EXPECT_TRUE(ErrorReports().isEmpty());
    }
}

// Leaving a box formats its number whole, however long the formatted text is beside the box's typing
// limit: 1000000 private miles (8 may be typed) stay 1,000,000, and the mileage total follows.
TEST_F(MainTabTest, FormattingNeverCutsANumber) {
    Type(w->txtBusinessMiles, QStringLiteral("7900"));
    Leave(w->txtBusinessMiles);
    Type(w->txtPrivateMiles, QStringLiteral("1000000"));
    Leave(w->txtPrivateMiles);
    EXPECT_EQ(w->txtPrivateMiles->text(), QStringLiteral("1,000,000"));
    EXPECT_EQ(Terms().PrivateMiles(), 1000000);
    EXPECT_EQ(w->txtTotalMiles->text(), QStringLiteral("1,007,900"));

    Type(w->txtCostOfVehicle, QStringLiteral("9999999999"));
    Leave(w->txtCostOfVehicle);
    EXPECT_EQ(w->txtCostOfVehicle->text(), QStringLiteral("9,999,999,999.00"));
    EXPECT_DOUBLE_EQ(gPlanner->Calculations().PurchaseCostTotal(), 9999999999.0);
    EXPECT_TRUE(boxes.Calls.empty());

    // Typing still stops at the limit.
    Type(w->txtPrivateMiles, QStringLiteral("123456789"));
    EXPECT_EQ(w->txtPrivateMiles->text(), QStringLiteral("12345678"));
}

TEST_F(MainTabTest, NotAvailableTicksKeepTheFigureAndBringItBack) {
    w->dtpRegDate->setDate(QDate(2010, 6, 1));
    Type(w->txtCo2, QStringLiteral("129"));
    QTest::mouseClick(w->ChkCo2, Qt::LeftButton);
    EXPECT_FALSE(w->txtCo2->isEnabled());
    EXPECT_EQ(w->txtCo2->text(), QStringLiteral("No Approved Co2"));
    EXPECT_EQ(Car().CO2Emission(), 0);
    EXPECT_EQ(Car().CO2EmissionActual(), 0);
    EXPECT_TRUE(Car().NoApprovedCo2());
    EXPECT_EQ(w->txtRoadTax->text(), RoadTaxNow());
    QTest::mouseClick(w->ChkCo2, Qt::LeftButton);
    EXPECT_TRUE(w->txtCo2->isEnabled());
    EXPECT_EQ(w->txtCo2->text(), QStringLiteral("129"));
    EXPECT_EQ(ui::TypingLimit(w->txtCo2), 3);
    EXPECT_EQ(Car().CO2Emission(), 129);
    EXPECT_FALSE(Car().NoApprovedCo2());

    Type(w->txtCubicCapacity, QStringLiteral("12345"));
    EXPECT_EQ(w->txtCubicCapacity->text(), QStringLiteral("1234"));
    EXPECT_EQ(Car().CubicCapacity(), 1234);
    QTest::mouseClick(w->chkCC, Qt::LeftButton);
    EXPECT_EQ(w->txtCubicCapacity->text(), QStringLiteral("No recognised CC"));
    EXPECT_EQ(Car().CubicCapacity(), 0);
    EXPECT_TRUE(Car().NoCC());
    QTest::mouseClick(w->chkCC, Qt::LeftButton);
    EXPECT_EQ(w->txtCubicCapacity->text(), QStringLiteral("1234"));
    EXPECT_EQ(Car().CubicCapacity(), 1234);
    EXPECT_FALSE(Car().NoCC());
}

TEST_F(MainTabTest, EngineSizeOf0OrEmptyStores0WithoutARoadTaxRefresh) {
    Type(w->txtCubicCapacity, QStringLiteral("1600"));
    for (const char* entry : {"0", ""}) {
        SCOPED_TRACE(entry);
        w->txtRoadTax->setText(QStringLiteral("5.00"));
        Type(w->txtCubicCapacity, QString::fromLatin1(entry));
        EXPECT_EQ(Car().CubicCapacity(), 0);
        EXPECT_EQ(w->txtRoadTax->text(), QStringLiteral("5.00"));
    }
    Leave(w->txtCubicCapacity);
    EXPECT_EQ(w->txtCubicCapacity->text(), QStringLiteral("0"));

    // A click on the "0" selects it and refreshes the road tax.
    QTest::mouseClick(w->txtCubicCapacity, Qt::LeftButton);
    EXPECT_EQ(w->txtCubicCapacity->selectedText(), QStringLiteral("0"));
    EXPECT_EQ(w->txtRoadTax->text(), RoadTaxNow());
}

TEST_F(MainTabTest, MileageTotalComesFromTheStoredMilesOnEnterAndOnLeaving) {
    Type(w->txtPrivateMiles, QStringLiteral("3000"));
    Type(w->txtBusinessMiles, QStringLiteral("12000"));
    QTest::keyClick(w->txtBusinessMiles, Qt::Key_Return);
    EXPECT_EQ(w->txtTotalMiles->text(), QStringLiteral("15,000"));
    EXPECT_EQ(QApplication::focusWidget(), w->txtPrivateMiles);
    EXPECT_EQ(w->txtBusinessMiles->text(), QStringLiteral("12,000")); // it lost the focus
    EXPECT_EQ(Terms().BusinessMiles(), 12000);

    // Emptying a mileage or running-cost box stores 0 and leaves the saved flag alone.
    for (QLineEdit* box :
         {w->txtBusinessMiles, w->txtPrivateMiles, w->txtInsurance, w->txtMaintenance, w->txtAARAC}) {
        SCOPED_TRACE(box->objectName().toStdString());
        Type(box, QStringLiteral("250"));
        gPlanSaved = true;
        Type(box, QString());
        EXPECT_TRUE(gPlanSaved);
    }
    EXPECT_EQ(Terms().BusinessMiles(), 0);
    EXPECT_EQ(Terms().PrivateMiles(), 0);
    EXPECT_EQ(Car().CarInsurance(), 0);
    EXPECT_EQ(Car().Maintenance(), 0);
    EXPECT_EQ(Car().AARAC(), 0);
    QTest::keyClick(w->txtPrivateMiles, Qt::Key_Return);
    EXPECT_EQ(w->txtTotalMiles->text(), QStringLiteral("0"));
}

TEST_F(MainTabTest, PrivateMilesCaptionTheContractHireLabelWhileTheCarIsUsedPrivately) {
    Terms().setCHPersonalUse(true);
    Type(w->txtPrivateMiles, QStringLiteral("8000"));
    EXPECT_EQ(w->lblCHPrivateUsage->text(), QStringLiteral("(8,000 miles per annum)"));
    EXPECT_EQ(w->lblCHPrivateUsage->property("Tag").toString(), QStringLiteral("8000"));
    Type(w->txtPrivateMiles, QStringLiteral("0"));
    EXPECT_EQ(w->lblCHPrivateUsage->text(), QStringLiteral("(No private miles)"));
}

TEST_F(MainTabTest, RegistrationNumberAndTextBoxesStoreWhatIsTyped) {
    Type(w->txtVehicleReg, QStringLiteral("ab12 cde"));
    EXPECT_EQ(w->txtVehicleReg->text(), QStringLiteral("AB12 CDE"));
    EXPECT_EQ(Car().RegNo(), QStringLiteral("AB12 CDE"));
    Type(w->txtModel, QStringLiteral("Make"));
    Type(w->txtVehicle, QStringLiteral("Model 1.6"));
    EXPECT_EQ(Car().Manufacturer(), QStringLiteral("Make"));
    EXPECT_EQ(Car().MakeModel(), QStringLiteral("Model 1.6"));
    w->cmbTransmission->setCurrentIndex(1);
    EXPECT_EQ(Car().Transmission(), QStringLiteral("Automatic"));
    Type(w->txtCostOfVehicle, QStringLiteral("17500.5"));
    Leave(w->txtCostOfVehicle);
    EXPECT_EQ(w->txtCostOfVehicle->text(), QStringLiteral("17,500.50"));
    EXPECT_DOUBLE_EQ(gPlanner->Calculations().PurchaseCostTotal(), 17500.5);
}

TEST_F(MainTabTest, FuelOptionSetsTheFuelAndRefreshesTheRoadTax) {
    w->dtpRegDate->setDate(QDate(2012, 4, 1));
    Type(w->txtCo2, QStringLiteral("300"));
    QTest::mouseClick(w->optFuel[1], Qt::LeftButton);
    EXPECT_EQ(Car().Fuel(), QStringLiteral("Petrol"));
    EXPECT_EQ(w->txtRoadTax->text(), RoadTaxNow());
    QTest::mouseClick(w->optFuel[2], Qt::LeftButton);
    EXPECT_EQ(Car().Fuel(), QStringLiteral("Diesel"));
    QTest::mouseClick(w->Label14, Qt::LeftButton);
    ASSERT_FALSE(boxes.Calls.empty());
    EXPECT_EQ(boxes.Calls.back().prompt, QStringLiteral("Diesel"));
}

// The road tax box shows the duty worked out, read-only: typing changes neither the box nor the plan, and
// Enter in the insurance box goes on to the first box that takes typing.
TEST_F(MainTabTest, RoadTaxBoxShowsTheDutyAndTakesNoTyping) {
    w->dtpRegDate->setDate(QDate(2012, 4, 1));
    Type(w->txtCo2, QStringLiteral("300"));
    const QString duty = RoadTaxNow();
    ASSERT_EQ(w->txtRoadTax->text(), duty);
    gPlanSaved = true;
    for (const char* typed : {"", "1000"}) {
        SCOPED_TRACE(typed);
        Type(w->txtRoadTax, QString::fromLatin1(typed));
        Leave(w->txtRoadTax);
        EXPECT_TRUE(w->txtRoadTax->isReadOnly());
        EXPECT_EQ(w->txtRoadTax->text(), duty);
        EXPECT_TRUE(gPlanSaved);
    }
    QTest::keyClick(w->txtInsurance, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w->txtMaintenance);
}

// A duty of 1000 pounds or more: a refresh writes it without a separator.
TEST_F(MainTabTest, RefreshWritesTheComputedDutyWithoutSeparator) {
    const int32_t id = [&] {
        modeltest::FillPlan(NewPlanner());
        EXPECT_TRUE(gPlanner->SaveEntirePlan());
        return gPlanner->Customer().ID();
    }();
    ASSERT_TRUE(ReopenPlan(id));
    QTest::mouseClick(w->ChkCo2, Qt::LeftButton); // the filled plan has no approved figure
    Type(w->txtCo2, QStringLiteral("300"));
    w->dtpRegDate->setDate(QDate(2012, 4, 1));
    ASSERT_GE(Car().RoadTax(), 1000);
    EXPECT_EQ(w->txtRoadTax->text(), RoadTaxNow());
    EXPECT_FALSE(w->txtRoadTax->text().contains(QLatin1Char(',')));
    test_support::Screenshot(*w, QStringLiteral("plan-main-tab-filled"));
}

TEST_F(MainTabTest, InformationButtonsOpenTheirWindows) {
    struct Row {
        QPushButton* button;
        const char* title;
    };
    const Row rows[] = {
        {w->cmdGuide, "Insurance Premiums - a guide to average rates as at June 2012"},
        {w->cmdExciseTable, "Vehicle Excise Duty Table"},
        {w->CO2Notes, "CO2 Scale charge calculator"},
    };
    for (const Row& r : rows) {
        ui::NonBlockingModalRunner runner;
        r.button->click();
        ASSERT_EQ(runner.Shown.size(), 1);
        ASSERT_FALSE(runner.Shown[0].isNull());
        EXPECT_EQ(runner.Shown[0]->windowTitle(), QString::fromLatin1(r.title));
        runner.Shown[0]->hide();
    }
}

TEST_F(MainTabTest, RegistrationDateWarningsOnLeavingThePicker) {
    Car().setCarAvailableFrom(QDate(2012, 4, 6));
    Car().setExistingCar(true);
    Car().setNetBookValueDate(QDate(2013, 1, 1));
    w->dtpRegDate->setDate(QDate(2014, 1, 1));
    boxes.Calls.clear();
    Leave(w->dtpRegDate);
    ASSERT_EQ(boxes.Calls.size(), 2u);
    EXPECT_EQ(boxes.Calls[0].prompt,
              QStringLiteral("The car registration date falls within the selected period of review."));
    EXPECT_EQ(boxes.Calls[1].prompt,
              QStringLiteral("The registration date cannot overlap the pre-existing purchase date"));
    EXPECT_EQ(boxes.Calls[1].title, QStringLiteral("Warning"));
    EXPECT_EQ(Car().RegDate(), QDate(2014, 1, 1));

    w->dtpRegDate->setDate(QDate(2012, 4, 6));
    boxes.Calls.clear();
    Leave(w->dtpRegDate);
    EXPECT_TRUE(boxes.Calls.empty());
}

// A report refused for a mandatory box left at 0 names the box by the caption beside it on the Main tab:
// an electric car's MPG of 0 is the one a user meets.
TEST_F(MainTabTest, AnIncompleteEntryNamesEachBoxLeftAtZeroByItsCaption) {
    const QString start =
        QStringLiteral("Please complete all mandatory fields one or more mandatory fields contain a zero: ");
    const struct {
        const char* mpg;
        double list, cost;
        const char* named; // empty: the report starts
    } rows[] = {
        {"0", 20000, 18000, "MPG Combined."},
        {"45", 0, 0, "Manufacturers List Price (as adjusted), Actual Purchase Price (as adjusted)."},
        {"0", 0, 18000, "MPG Combined, Manufacturers List Price (as adjusted)."},
        {"45", 20000, 18000, ""},
    };
    QStringList captions;
    for (const QLabel* label : w->Frame2->findChildren<QLabel*>())
        if (label->isVisible())
            captions << label->text().simplified();
    Type(w->txtCubicCapacity, QStringLiteral("1600"));
    Leave(w->txtCubicCapacity);
    Car().setCarAvailableFrom(QDate(2018, 4, 6)); // a new plan's period is longer than a report takes
    Car().setCarAvailableTo(QDate(2021, 4, 5));
    for (const auto& r : rows) {
        SCOPED_TRACE(r.named);
        Type(w->txtMPG, QString::fromLatin1(r.mpg));
        Leave(w->txtMPG);
        Car().setListPrice(r.list);
        Car().setPurchaseCost(r.cost);
        boxes.Calls.clear();
        reports.calls.clear();
        gPlanner->DataValidations(rrEmployeeQuickReport);
        const QString named = QString::fromLatin1(r.named);
        if (named.isEmpty()) {
            EXPECT_TRUE(boxes.Calls.empty());
            EXPECT_EQ(reports.calls, std::vector<QString>{QStringLiteral("EmployeeQuickReport(False)")});
            continue;
        }
        ASSERT_EQ(boxes.Calls.size(), 1u);
        EXPECT_EQ(boxes.Calls[0].title, QStringLiteral("Incomplete Entry"));
        EXPECT_EQ(boxes.Calls[0].prompt, start + named);
        EXPECT_TRUE(reports.calls.empty());
        // Each name is a caption the user sees on the tab.
        for (QString caption : named.chopped(1).split(QStringLiteral(", ")))
            EXPECT_TRUE(captions.contains(caption)) << caption.toStdString();
    }
}

} // namespace

#include "core/Globals.h"
#include "model/PlanRules.h"
#include "model/clsCusAssumptions.h"
#include "model/clsCustomer.h"
#include "model/clsQuote.h"
#include "model/clsSystemAssumptions.h"
#include "model/clsTVN.h"
#include "model/clsVehicle.h"
#include "runtime/db/Database.h"
#include "runtime/settings/Settings.h"
#include "tests/model/PlanFixture.h"
#include "tests/support/CopySavingMeanwhile.h"
#include "tests/ui/Screenshot.h"
#include "ui/common/BoxInput.h"
#include "ui/main/LoadPlan.h"
#include "ui/plan/AccessoriesDialogAccess.h"
#include "ui/plan/PlanMainWindowPort.h"
#include "ui/plan/frmVehicle.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <optional>

namespace {

struct FakeMainWindow : ui::PlanMainWindowPort {
    std::optional<bool> saveReplicate, del, close;
    QMdiArea* area = nullptr;
    void SetSaveReplicateEnabled(bool on) override { saveReplicate = on; }
    void SetDeleteEnabled(bool on) override { del = on; }
    void SetCloseEnabled(bool on) override { close = on; }
    QMdiArea* PlanArea() override { return area; }
    void Forget() { saveReplicate = del = close = std::nullopt; }
};

struct FakePricesDialog : ui::AccessoriesDialogPort {
    int updates = 0, refreshes = 0, unloads = 0;
    void UpdateAllSubs() override { ++updates; }
    void RefreshPlanValues() override { ++refreshes; }
    void Unload() override { ++unloads; }
};

// What a control shows, one text for every kind.
QString Shown(QWidget* w) {
    if (auto* box = qobject_cast<QLineEdit*>(w))
        return box->text();
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->currentText();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->isChecked() ? QStringLiteral("ticked") : QStringLiteral("clear");
    if (auto* picker = qobject_cast<QDateEdit*>(w))
        return picker->date().toString(QStringLiteral("dd/MM/yyyy"));
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    return QStringLiteral("?");
}

class PlanWindowTest : public modeltest::PlanFixture {
protected:
    void SetUp() override {
        PlanFixture::SetUp();
        ui::SetPlanMainWindowPort(&main);
        ui::SetAccessoriesDialogPort(&prices);
        gNewPlanLoading = false;
    }
    void TearDown() override {
        if (frmVehicle* w = frmVehicle::Existing()) {
            gPlanSaved = true;
            w->CloseWindow();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::SetAccessoriesDialogPort(nullptr);
        ui::SetPlanMainWindowPort(nullptr);
        PlanFixture::TearDown();
    }

    QWidget* Control(const QString& name) {
        auto* w = frmVehicle::Instance().findChild<QWidget*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }

    // A plan saved through the model with a value in every field, then loaded as the open-plan dialog does.
    int32_t SaveFilledPlan() {
        modeltest::FillPlan(NewPlanner());
        EXPECT_TRUE(gPlanner->SaveEntirePlan());
        return gPlanner->Customer().ID();
    }
    frmVehicle& OpenInWindow(int32_t id) {
        NewPlanner();
        EXPECT_TRUE(gPlanner->LoadCustomer(id));
        frmVehicle& w = frmVehicle::Instance();
        w.GetMainData();
        return w;
    }

    FakeMainWindow main;
    FakePricesDialog prices;
};

// Every control that the tabs' rules, the loader and the rest of the program name, under its own name.
TEST_F(PlanWindowTest, HoldsEveryControlUnderItsName) {
    gMaxTaxYearID = 21;
    const QString names = QStringLiteral(
        "SSTab1 Frame22 txtUserName txtBusinessName txtAddress1 txtAddress2 txtAddress3 txtTown txtCounty "
        "txtPostCode txtTelephone txtFaxNumber txtEmail txtWebAddress Frame7 txtPriceOfPetrol "
        "txtPriceOfDiesel "
        "txtVAT txtCapitalAllowances txtExpensiveCarLimit Frame16 cmbEmployersName txtEmployersRef "
        "optVATRegistered(1) optVATRegistered(0) cmbCorpTax txtDepRate optDepreciationType(0) "
        "optDepreciationType(1) Frame18 txtEmployeesName cmbTax optDisability(1) optDisability(0) "
        "cmdDisability "
        "cmdDetailDefaults cmdDefaultInfoEmployeeTab Frame2 cmdModel txtModel txtVehicle txtCubicCapacity "
        "chkCC "
        "cmbTransmission txtMPG optFuel(1) optFuel(2) Label14 ChkEuroIV cmdEuroIVInfo txtCo2 ChkCo2 CO2Notes "
        "txtVehicleReg lblModel(0) lblModel(1) txtVehicleListPrice txtCostOfVehicle cmdPrice dtpRegDate "
        "Label2(0) "
        "txtAge Frame5 txtBusinessMiles txtPrivateMiles txtTotalMiles Frame6 txtInsurance cmdGuide "
        "txtRoadTax "
        "cmdExciseTable txtMaintenance txtAARAC Frame4 OptAvailable(0) OptAvailable(1) Label27 Label17 "
        "Label18 "
        "dtpFromDate dtpToDate cmdtester chkTaxYear(0) chkTaxYear(11) Frame1 Label6(1) lblRDate "
        "optResidual(0) "
        "optResidual(1) Label78 lblValue Label20 lblResidual txtDepreciatedValue Frame19 Frame3 "
        "txtCapitalCost "
        "cmdContributions txtContAnnualCosts txtContToEee optERCCBusinessActualCost(1) "
        "optERCCBusinessActualCost(0) txtERCCBusinessMileageRate optDispensation(1) optDispensation(0) "
        "chkAdvisoryFuel cmdAdvisoryRates optERCCPrivateActualCost(1) optERCCPrivateActualCost(0) "
        "cmdFuelCharge "
        "Frame11 txtGrossAnnualCash OptionOriginal OptionB OptionC OptionD lblOptions(0) lblOptions(3) "
        "optEROCBusinessActualCost(1) optEROCBusinessActualCost(0) txtEROCBusinessMileageRate txtFPCS "
        "chkStatutoryRateApplied cmdRates lblFPCS optEROCPrivateActualCost(1) optEROCPrivateActualCost(0) "
        "Frame23 "
        "Frame24 Frame21 Frame20 txtEmpCCFinance txtEmpOCFinance optCHSelected(1) optCHSelected(0) "
        "txtCHMonthlyCharge optCHIncludeIns(1) optCHIncludeRoadTax(1) optCHIncludeBreakD(1) "
        "lblCHPrivateUsage "
        "txtCHServiceCharge txtCHAnnualMileage txtCHExcessFirstMiles txtCHExcessFirstPence "
        "txtCHExcessSecondPence "
        "FrameCH1 FrameCH4 optPCPSelected(1) txtPCPMonthlyCharge optPCPIncludeIns(1) optPCPIncludeRoadTax(1) "
        "optPCPIncludeService(1) optPCPIncludeBreakD(1) txtPCPAnnualMileage txtPCPExcessFirstMiles "
        "txtPCPExcessFirstPence txtPCPExcessSecondPence FramePCP1 FramePCP5");
    for (const QString& name : names.split(QLatin1Char(' ')))
        Control(name);
    EXPECT_EQ(frmVehicle::Instance().findChild<QWidget*>(QStringLiteral("chkTaxYear(12)")), nullptr);
}

// A text box that the save writes to a text column takes no more than the column holds, as the plan file
// declares it: a longer text would fail every save of the plan.
TEST_F(PlanWindowTest, EveryStoredTextBoxTakesNoMoreThanItsColumn) {
    gMaxTaxYearID = 21;
    NewPlanner();
    frmVehicle& w = frmVehicle::Instance();
    const struct {
        const char* box;
        const char* table;
        const char* column;
    } stored[] = {
        {"txtUserName", "tblFirm", "fmName"},
        {"txtBusinessName", "tblFirm", "fmBusinessName"},
        {"txtAddress1", "tblFirm", "fmAddress1"},
        {"txtAddress2", "tblFirm", "fmAddress2"},
        {"txtAddress3", "tblFirm", "fmAddress3"},
        {"txtTown", "tblFirm", "fmTown"},
        {"txtCounty", "tblFirm", "fmCounty"},
        {"txtPostCode", "tblFirm", "fmPostCode"},
        {"txtTelephone", "tblFirm", "fmTel"},
        {"txtFaxNumber", "tblFirm", "fmFax"},
        {"txtEmail", "tblFirm", "fmEmail"},
        {"txtWebAddress", "tblFirm", "fmWeb"},
        {"txtEmployersRef", "tblCustomer", "cuRef"},
        {"txtEmployeesName", "tblCustomer", "EmName"},
        {"txtModel", "tblCustomerAssumptions", "CaManufacturer"},
        {"txtVehicle", "tblCustomerAssumptions", "caVehicleModel"},
        {"txtVehicleReg", "tblCustomerAssumptions", "CaRegistrationNo"},
    };
    for (const auto& s : stored) {
        auto* box = w.findChild<QLineEdit*>(QString::fromLatin1(s.box));
        ASSERT_NE(box, nullptr) << s.box;
        const int width = PlanRules::TextWidth(*gPlanner->PlanDatabase, s.table, s.column);
        const int cap = ui::TypingLimit(box);
        EXPECT_GT(cap, 0) << s.box << " takes any length";
        if (width > 0) {
            EXPECT_LE(cap, width) << s.box << " takes " << cap << " characters; " << s.table << "."
                                  << s.column << " holds " << width;
        }
    }
    auto* employer = w.findChild<QComboBox*>(QStringLiteral("cmbEmployersName"));
    ASSERT_NE(employer, nullptr);
    EXPECT_LE(ui::TypingLimit(employer->lineEdit()),
              PlanRules::TextWidth(*gPlanner->PlanDatabase, "tblCustomer", "cuName"));
}

// Every control lies inside its frame and every frame inside its tab: nothing is cut off. A folder named by
// TORVANE_SHOTS gets a picture of each tab.
TEST_F(PlanWindowTest, ControlsLieInsideTheirFramesOnEveryTab) {
    gMaxTaxYearID = 21;
    NewPlanner();
    frmVehicle& w = frmVehicle::Instance();
    w.GetMainData();
    w.Show();
    for (int tab = 0; tab < 5; ++tab) {
        w.SSTab1->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        QWidget* page = w.SSTab1->widget(tab);
        for (QGroupBox* frame : page->findChildren<QGroupBox*>(QString(), Qt::FindDirectChildrenOnly)) {
            EXPECT_TRUE(page->rect().contains(frame->geometry())) << frame->objectName().toStdString();
            for (QWidget* c : frame->findChildren<QWidget*>()) {
                if (c->isHidden() || !(qobject_cast<QLabel*>(c) || qobject_cast<QAbstractButton*>(c) ||
                                       qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c) ||
                                       qobject_cast<QDateEdit*>(c)))
                    continue;
                const QRect inFrame(c->mapTo(frame, QPoint(0, 0)), c->size());
                const std::string what =
                    (c->objectName().isEmpty() ? Shown(c) : c->objectName()).toStdString();
                EXPECT_TRUE(frame->rect().contains(inFrame))
                    << what << " in " << frame->objectName().toStdString();
                // Buttons keep a style's minimum width that their short captions do not need.
                const int needed =
                    qobject_cast<QPushButton*>(c)
                        ? c->fontMetrics().horizontalAdvance(static_cast<QPushButton*>(c)->text()) + 4
                        : c->minimumSizeHint().width();
                EXPECT_GE(c->width(), needed) << what;
            }
        }
        test_support::Screenshot(w, QStringLiteral("plan-tab-%1").arg(tab));
        const QStringList cut = test_support::CutOffControls(w);
        EXPECT_TRUE(cut.isEmpty()) << "tab " << tab << ": " << cut.join(u'\n').toStdString();
    }
}

TEST_F(PlanWindowTest, MadeOnTheMainTabWithTheTesterShownOnlyBySetting) {
    struct Row {
        const char* setting; // null: not set
        bool shown;
    };
    const Row rows[] = {{nullptr, false}, {"True", true}, {"False", false}, {"1", true}};
    for (const Row& r : rows) {
        if (r.setting)
            rt::settings::SaveSetting("Orv", "Company Car", "TestDepre", QString::fromLatin1(r.setting));
        else
            rt::settings::DeleteSetting("Orv", "Company Car", "TestDepre");
        frmVehicle& w = frmVehicle::Instance();
        EXPECT_EQ(w.SSTab1->currentIndex(), pwtMain);
        EXPECT_EQ(w.SSTab1->tabText(pwtContributions), QStringLiteral("&Contributions and Fuel"));
        EXPECT_EQ(!w.cmdtester->isHidden(), r.shown) << (r.setting ? r.setting : "unset");
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Company Car Plan"));
        EXPECT_TRUE(main.saveReplicate.value_or(false) && main.del.value_or(false) &&
                    main.close.value_or(false));
        w.CloseWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(frmVehicle::Existing(), nullptr);
    }
}

// The closing rule: who is asked, what each answer does to the window, the plan flag and the commands.
TEST_F(PlanWindowTest, ClosingAsksOnlyForAStoredUnsavedPlanAndKeepsTheWindowUnlessDoneWith) {
    enum class Dialog { None, Saves, ClosedUnsaved };
    struct Row {
        const char* what;
        bool planObject;
        int32_t id;
        bool saved;
        std::optional<rt::ui::Answer> answer; // none: nothing may be asked
        Dialog dialog;
        bool closes;
    };
    using A = rt::ui::Answer;
    const Row rows[] = {
        {"no plan object", false, 0, false, std::nullopt, Dialog::None, true},
        {"plan number 0", true, 0, false, std::nullopt, Dialog::None, true},
        {"plan saved", true, 7, true, std::nullopt, Dialog::None, true},
        {"No", true, 7, false, A::No, Dialog::None, true},
        {"Cancel", true, 7, false, A::Cancel, Dialog::None, false},
        {"Yes and saved", true, 7, false, A::Yes, Dialog::Saves, true},
        {"Yes, dialog closed unsaved", true, 7, false, A::Yes, Dialog::ClosedUnsaved, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        NewPlanner();
        frmVehicle& w = frmVehicle::Instance();
        w.Show();
        gPlanner->Customer().setID(r.id);
        if (!r.planObject)
            gPlanner.reset();
        gPlanSaved = r.saved;
        boxes.Calls.clear();
        if (r.answer)
            boxes.Script(*r.answer);
        saveDialog.onShow = [&] {
            if (r.dialog == Dialog::Saves)
                gPlanSaved = true;
        };
        main.Forget();
        const int unloadsBefore = prices.unloads;

        EXPECT_EQ(w.CloseWindow(), r.closes);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        if (r.answer) {
            ASSERT_EQ(boxes.Calls.size(), 1u);
            EXPECT_EQ(boxes.Calls[0].prompt, QStringLiteral("Save Changes to Company Car Plan?"));
            EXPECT_EQ(boxes.Calls[0].title, QStringLiteral("Save Changes"));
            EXPECT_EQ(boxes.Calls[0].buttons, rt::ui::Buttons::YesNoCancel);
            EXPECT_EQ(boxes.Calls[0].icon, rt::ui::Icon::Question);
        } else {
            EXPECT_TRUE(boxes.Calls.empty());
        }
        EXPECT_EQ(frmVehicle::Existing() != nullptr, !r.closes);
        EXPECT_EQ(gPlanSaved, r.closes);
        EXPECT_EQ(main.saveReplicate, std::optional<bool>(!r.closes));
        EXPECT_EQ(main.close, std::optional<bool>(!r.closes));
        EXPECT_EQ(main.del, std::nullopt); // Delete stays as it was
        EXPECT_EQ(prices.unloads, unloadsBefore + 1);
        if (frmVehicle* still = frmVehicle::Existing()) {
            gPlanSaved = true;
            still->CloseWindow();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
}

// Another copy saves the plan (its insurance in the car's row, its list price in the prices row, one save)
// while the window's open is between two reads of the plan's rows. The window shows one save's plan whole,
// the one before (the other copy's save waits the reads out, then lands), and this copy's save then names
// both parts the other copy changed. So too when the open window is filled again from the file.
TEST_F(PlanWindowTest, OpeningAPlanAnotherCopySavesMeanwhileShowsOneSavesPlan) {
    struct Case {
        const char* after; // the row read before the other copy saves
        bool fillAgain;    // while the open window is filled again, rather than while it opens
    };
    const Case cases[] = {{"header", false}, {"assumptions", false}, {"assumptions", true}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fillAgain ? "filled again" : "opened") + " after " + c.after);
        gDatabasePath = CopyOfPlanDatabase(QStringLiteral("case%1.mdb").arg(++n));
        modeltest::FillPlan(NewPlanner());
        // A mileage rate is paid, so no actual cost: as a loaded plan holds it, and the other copy saves it.
        gPlanner->Customer().Quote().Assumptions().setERCCBusinessActualCost(QStringLiteral("None"));
        ASSERT_TRUE(gPlanner->SaveEntirePlan());
        const int32_t id = gPlanner->Customer().ID();
        const QString ref = gPlanner->Customer().CustomerRef();
        test_support::CopySavingMeanwhile other(QStringLiteral(TORVANE_PLAN_COPY), gDatabasePath,
                                                {QStringLiteral("insurance"), QString::number(id),
                                                 QStringLiteral("111"), QStringLiteral("list-price"),
                                                 QStringLiteral("22222")});
        NewPlanner();
        if (!c.fillAgain)
            other.SaveAfterRow(c.after);
        ASSERT_EQ(modMain::LoadPlan(id), clsTVN::PlanLoad::Loaded);
        frmVehicle& w = frmVehicle::Instance();
        w.Start(pwmOpenPlan);
        if (c.fillAgain) {
            other.SaveAfterRow(c.after);
            w.GetMainData();
        }
        other.Finish();

        EXPECT_EQ(w.txtInsurance->text(), QStringLiteral("650.25"));
        EXPECT_EQ(gPlanner->Customer().Quote().Vehicle().ListPrice(), 18000);
        EXPECT_TRUE(ErrorReports().isEmpty()) << ErrorReports().join('\n').toStdString();
        boxes.Script(rt::ui::Answer::Cancel);
        EXPECT_FALSE(gPlanner->SaveEntirePlan());
        EXPECT_EQ(
            Prompts(),
            QStringList{
                QStringLiteral("Another copy of Torvane saved plan %1 after this copy opened it. It changed: "
                               "Insurance, MLP - Manufacturers List Price.\n\nYes: save this copy's version "
                               "over it.\nNo: save this copy's version as a new plan.\nCancel: save nothing "
                               "and keep the other copy's version (open the plan again to see it).")
                    .arg(ref)});
        boxes.Calls.clear();
        gPlanSaved = true;
        w.CloseWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// The open-plan road: loaded, shown as a child of the main window's area on the Main tab, the prices
// dialog's values refreshed; closing the child runs the closing rule.
TEST_F(PlanWindowTest, StartShowsThePlanAsAChildOfTheMainWindowOnTheMainTab) {
    QMdiArea area;
    main.area = &area;
    area.resize(1000, 700);
    area.show();
    const int32_t id = SaveFilledPlan();
    NewPlanner();
    ASSERT_TRUE(gPlanner->LoadCustomer(id));
    frmVehicle& w = frmVehicle::Instance();
    w.SSTab1->setCurrentIndex(pwtUser);
    w.Start(pwmOpenPlan);

    ASSERT_EQ(area.subWindowList().size(), 1);
    QMdiSubWindow* child = area.subWindowList().front();
    EXPECT_EQ(child->widget(), &w);
    EXPECT_TRUE(w.IsShown());
    EXPECT_EQ(w.SSTab1->currentIndex(), pwtMain);
    EXPECT_TRUE(child->windowTitle().startsWith(QStringLiteral("Company Car Plan for Acme Ltd & Jo Bloggs")));
    EXPECT_EQ(prices.refreshes, 1);
    EXPECT_TRUE(gPlanSaved);

    // An edit, then the user closes the child and answers Cancel: it stays.
    w.txtPriceOfPetrol->setText(QStringLiteral("130"));
    EXPECT_FALSE(gPlanSaved);
    boxes.Script(rt::ui::Answer::Cancel);
    EXPECT_FALSE(child->close());
    EXPECT_EQ(area.subWindowList().size(), 1);
    boxes.Script(rt::ui::Answer::No);
    EXPECT_TRUE(child->close());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(area.subWindowList().isEmpty());
    EXPECT_EQ(frmVehicle::Existing(), nullptr);
    main.area = nullptr;
}

TEST_F(PlanWindowTest, CaptionNamesEmployerEmployeeAndReferenceAndANumberedWindowAddsItsNumber) {
    struct Row {
        const char* employer;
        const char* employee;
        const char* expected;
    };
    const Row rows[] = {{"A", "B", "Company Car Plan for A & B  Ref. R1"},
                        {"", "", "Company Car Plan for  &   Ref. R1"}};
    for (const Row& r : rows) {
        NewPlanner();
        gPlanner->Customer().setCustomerName(QString::fromLatin1(r.employer));
        gPlanner->Customer().setEmployeeName(QString::fromLatin1(r.employee));
        gPlanner->Customer().setCustomerRef(QStringLiteral("R1"));
        frmVehicle& w = frmVehicle::Instance();
        w.GetMainData();
        EXPECT_EQ(w.windowTitle(), QString::fromLatin1(r.expected));
    }
    gNextPlanWindowNumber = 2;
    frmVehicle::Instance().newInput();
    EXPECT_EQ(frmVehicle::Instance().windowTitle(), QStringLiteral("Company Car Plan for  &   Ref. R1 2"));
    EXPECT_EQ(frmVehicle::Instance().lngID, 2);
    EXPECT_EQ(gNextPlanWindowNumber, 3);
}

// A plan just created has no assumptions row: the controls show the new plan's values and the firm's
// stored fuel prices, which stay as they are, and the plan stays saved.
TEST_F(PlanWindowTest, NewPlanWithoutAssumptionsRowLoadsTheDefaults) {
    NewPlanner();
    gPlanner->Assumptions().setPetrol(1.255f);
    gPlanner->Assumptions().setDiesel(1.302f);
    gPlanSaved = false;
    gNewPlanLoading = true;
    frmVehicle& w = frmVehicle::Instance();
    main.Forget();
    w.GetMainData();
    gNewPlanLoading = false;

    EXPECT_EQ(w.txtCo2->text(), QStringLiteral("0"));
    EXPECT_EQ(w.txtPriceOfPetrol->text(), QStringLiteral("125.50"));
    EXPECT_EQ(w.txtPriceOfDiesel->text(), QStringLiteral("130.20"));
    EXPECT_FLOAT_EQ(gPlanner->Assumptions().Petrol(), 1.255f);
    EXPECT_FLOAT_EQ(gPlanner->Assumptions().Diesel(), 1.302f);
    // The law's VAT rates of the fresh car's tax years, 2001/02 to 2021/22: 17.5 % to 2007/08; 2008/09
    // weighed by days, 239 at 17.5 % and 126 at 15 %, 16.64 %; 2009/10, 270 at 15 % and 95 at 17.5 %,
    // 15.65 %; 2010/11, 273 at 17.5 % and 92 at 20 %, 18.13 %; 20 % from 2011/12.
    EXPECT_EQ(w.txtVAT->text(), QStringLiteral("17.5, 16.64, 15.65, 18.13, 20"));
    EXPECT_EQ(w.txtCostOfVehicle->text(), QStringLiteral("0.00"));
    EXPECT_EQ(w.txtBusinessMiles->text(), QStringLiteral("0"));
    EXPECT_TRUE(w.optResidual[0]->isChecked());
    EXPECT_TRUE(w.optEROCBusinessActualCost[1]->isChecked()); // a new plan's "True"
    EXPECT_TRUE(gPlanSaved);
    EXPECT_TRUE(main.saveReplicate.value_or(false) && main.del.value_or(false) && main.close.value_or(false));
    EXPECT_GE(prices.updates, 2);
}

TEST_F(PlanWindowTest, PlanSavedThroughTheModelShowsEveryStoredValue) {
    const int32_t id = SaveFilledPlan();
    frmVehicle& w = OpenInWindow(id);
    const QString ref = gPlanner->Customer().CustomerRef();
    ASSERT_FALSE(ref.isEmpty());

    struct Row {
        const char* control;
        const char* shown;
    };
    // The values of modeltest::FillPlan, as the tabs show them.
    const Row rows[] = {
        {"txtModel", "Make"},
        {"txtVehicle", "Model 1.6 GL"},
        {"txtVehicleReg", "AB12 CDE"},
        {"txtAge", "Not Relevant"}, // the registration date rules work it out from 01/03/2012
        {"txtMPG", "52.5"},
        {"txtCubicCapacity", "No recognised CC"}, // ticked: the figure waits in the box's Tag
        {"chkCC", "ticked"},
        {"cmbTransmission", "Manual"},
        {"optFuel(2)", "ticked"},
        {"optFuel(1)", "clear"},
        {"ChkCo2", "ticked"},
        {"txtCo2", "No Approved Co2"},
        {"dtpRegDate", "01/03/2012"},
        {"txtCostOfVehicle", "17,175.50"},
        {"txtVehicleListPrice", "18,750.00"},
        {"txtPrivateMiles", "8,000"},
        {"txtBusinessMiles", "12,000"},
        {"txtInsurance", "650.25"},
        {"txtMaintenance", "300.50"},
        {"txtAARAC", "95.00"},
        {"dtpFromDate", "06/04/2012"},
        {"dtpToDate", "05/04/2015"},
        {"chkTaxYear(1)", "clear"},
        {"chkTaxYear(2)", "ticked"},
        {"chkTaxYear(4)", "ticked"},
        {"chkTaxYear(5)", "clear"},
        // Finance
        // both sections are chosen: each car's finance rate is held back
        {"txtEmpCCFinance", "0"},
        {"txtEmpOCFinance", "0"},
        {"optCHSelected(1)", "ticked"},
        {"txtCHMonthlyCharge", "350.50"},
        {"optCHIncludeIns(1)", "ticked"},
        {"optCHIncludeRoadTax(0)", "ticked"},
        {"optCHIncludeBreakD(1)", "ticked"},
        {"txtCHServiceCharge", "25.75"},
        {"txtCHAnnualMileage", "20,000"},
        {"txtCHExcessFirstMiles", "2,500"},
        {"txtCHExcessFirstPence", "5.00"},
        {"txtCHExcessSecondPence", "8.00"},
        {"optPCPSelected(1)", "ticked"},
        {"txtPCPMonthlyCharge", "299.99"},
        {"optPCPIncludeIns(0)", "ticked"},
        {"optPCPIncludeRoadTax(1)", "ticked"},
        {"optPCPIncludeBreakD(1)", "ticked"},
        {"optPCPIncludeService(1)", "ticked"},
        {"txtPCPAnnualMileage", "15,000"},
        {"txtPCPExcessFirstMiles", "1,000"},
        {"txtPCPExcessFirstPence", "6.00"},
        {"txtPCPExcessSecondPence", "9.00"},
        // Residual value entered
        {"optResidual(1)", "ticked"},
        {"txtDepreciatedValue", "4,500.00"},
        // Contributions and Fuel: both stored mileage rates are above 0, so no actual-cost choice shows
        {"txtCapitalCost", "1,000.00"},
        {"txtContAnnualCosts", "600.00"},
        {"txtGrossAnnualCash", "5,000.00"},
        {"txtContToEee", "1,200.00"},
        // The advisory tick comes first: it fills in the advisory rate of the 1598 cc diesel, locked, and
        // excludes the dispensation, so the stored rate and dispensation give way to it.
        {"chkAdvisoryFuel", "ticked"},
        {"optDispensation(0)", "ticked"},
        {"optERCCBusinessActualCost(1)", "clear"},
        {"optERCCBusinessActualCost(0)", "clear"},
        {"txtERCCBusinessMileageRate", "9.00"},
        {"optEROCBusinessActualCost(1)", "clear"},
        {"optEROCBusinessActualCost(0)", "clear"},
        {"txtEROCBusinessMileageRate", "45.00"},
        {"optERCCPrivateActualCost(1)", "ticked"},
        {"optEROCPrivateActualCost(1)", "ticked"},
        {"chkStatutoryRateApplied", "ticked"},
        // User
        {"txtUserName", "Orchard Advisers"},
        {"txtBusinessName", "Orchard"},
        {"txtAddress1", "1 High St"},
        {"txtAddress2", "Floor 2"},
        {"txtAddress3", "Suite 3"},
        {"txtTown", "Leeds"},
        {"txtCounty", "West Yorkshire"},
        {"txtPostCode", "LS1 1AA"},
        {"txtTelephone", "0113 000000"},
        {"txtFaxNumber", "0113 000001"},
        {"txtEmail", "a@example.org"},
        {"txtWebAddress", "example.org"},
        {"txtPriceOfPetrol", "125.00"},
        {"txtPriceOfDiesel", "137.50"},
        // The law's rates of 2012/13 to 2014/15: VAT 20 %; no allowance for a car on contract hire; the
        // expensive-car limit of CAA 2001 s.74 as it stood, 12,000.
        {"txtVAT", "20"},
        {"txtCapitalAllowances", "None"},
        {"txtExpensiveCarLimit", "12,000.00"},
        // Employer and Employee
        {"cmbEmployersName", "Acme Ltd"},
        {"txtEmployeesName", "Jo Bloggs"},
        {"optVATRegistered(1)", "ticked"},
        {"optDisability(1)", "ticked"},
        {"cmbTax", "40"},
        {"cmbCorpTax", "19.5"},
        {"txtDepRate", "25"},
        {"optDepreciationType(1)", "ticked"},
    };
    for (const Row& r : rows) {
        if (QWidget* c = Control(QString::fromLatin1(r.control))) {
            EXPECT_EQ(Shown(c), QString::fromUtf8(r.shown)) << r.control;
        }
    }
    EXPECT_EQ(w.txtCubicCapacity->property("Tag").toString(), QStringLiteral("1,598"));
    EXPECT_EQ(w.txtCo2->property("Tag").toString(), QStringLiteral("129"));
    EXPECT_EQ(w.txtEmployersRef->text(), ref);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Company Car Plan for Acme Ltd & Jo Bloggs  Ref. ") + ref);
    EXPECT_FALSE(w.txtRoadTax->text().isEmpty());
    EXPECT_EQ(w.cmbCorpTax->itemText(w.cmbCorpTax->count() - 1), QStringLiteral("19.5"));
    EXPECT_NE(w.cmbEmployersName->findText(QStringLiteral("Acme Ltd")), -1);
    EXPECT_TRUE(gPlanSaved);
    EXPECT_TRUE(ErrorReports().isEmpty()) << ErrorReports().join('\n').toStdString();

    // Loading again into the same window fills the names afresh and appends the rate once more.
    const int names = w.cmbEmployersName->count(), rates = w.cmbCorpTax->count();
    w.GetMainData();
    EXPECT_EQ(w.cmbEmployersName->count(), names);
    EXPECT_EQ(w.cmbCorpTax->count(), rates + 1);
}

// An older plan's row may hold Null anywhere: each field takes its default and the load goes through.
TEST_F(PlanWindowTest, RowOfNullsLoadsDefaultsWithoutAnErrorBox) {
    const int32_t id = SaveFilledPlan();
    {
        auto db = Db();
        QStringList sets;
        for (const auto& f : db->TableDefs(QStringLiteral("tblCustomerAssumptions")).Fields())
            if (f.Name.compare(QStringLiteral("caID"), Qt::CaseInsensitive) != 0 &&
                f.Name.compare(QStringLiteral("CuID"), Qt::CaseInsensitive) != 0)
                sets << f.Name + QStringLiteral(" = NULL");
        db->Execute(QStringLiteral("UPDATE tblCustomerAssumptions SET ") + sets.join(QStringLiteral(", ")) +
                        QStringLiteral(" WHERE CuID = ?"),
                    {id});
    }
    frmVehicle& w = OpenInWindow(id);
    EXPECT_TRUE(ErrorReports().isEmpty()) << ErrorReports().join('\n').toStdString();
    EXPECT_TRUE(gPlanSaved);
    EXPECT_EQ(w.txtContToEee->text(), QStringLiteral("0.00"));
    EXPECT_EQ(w.txtBusinessMiles->text(), QStringLiteral("0"));
    EXPECT_EQ(w.txtEmpCCFinance->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(w.optCHSelected[0]->isChecked());
    EXPECT_TRUE(w.optERCCBusinessActualCost[1]->isChecked());
    EXPECT_TRUE(w.optResidual[0]->isChecked());
    EXPECT_EQ(w.txtModel->text(), QString());
}

// A failure part-way reports through the central reporter with "17" and stops the load there.
TEST_F(PlanWindowTest, FailureStopsTheLoadAndIsReportedWith17) {
    NewPlanner();
    frmVehicle& w = frmVehicle::Instance();
    Db()->Execute(QStringLiteral("DROP TABLE tblCustomer"));
    main.Forget();
    const int updates = prices.updates;
    w.GetMainData();
    ASSERT_EQ(ErrorReports().size(), 1);
    EXPECT_TRUE(ErrorReports()[0].contains(QStringLiteral("(17 GetMainData)-")))
        << ErrorReports()[0].toStdString();
    EXPECT_FALSE(gPlanSaved); // the fuel price rules ran before the failure
    EXPECT_EQ(main.saveReplicate, std::nullopt);
    // The first update and the two of the registration date rules (the picker's change and the loader's own
    // call) ran; the one at the end did not.
    EXPECT_EQ(prices.updates, updates + 3);
    EXPECT_EQ(w.txtEmployersRef->text(), QString()); // filled after the employer names: never reached
}

// Single loader rules of the edge-case list, each from a small stored row.
TEST_F(PlanWindowTest, LoaderRulesForRatesResidualCo2AndPence) {
    const int32_t id = SaveFilledPlan();
    struct Row {
        const char* what;
        const char* sets; // SQL assignments on the plan's row
        const char* control;
        const char* shown;
    };
    const Row rows[] = {
        {"rate above 0 shows pence", "caCCMileageRate = 0.4, caAdvisory = 0", "txtERCCBusinessMileageRate",
         "40.00"},
        {"rate 0 shows the actual-cost choice",
         "caCCMileageRate = 0, caCCBusinessFuel = 'True', caAdvisory = 0", "optERCCBusinessActualCost(1)",
         "ticked"},
        {"advisory tick leaves the choice alone",
         "caCCMileageRate = 0, caCCBusinessFuel = 'False', caAdvisory = 1", "optERCCBusinessActualCost(0)",
         "clear"},
        {"residual value above 0 chooses the entered value", "caResidual = 250, caResidualPolicy = 0",
         "optResidual(1)", "ticked"},
        {"CO2 0 without an approved figure ticks No CO2", "caCO2 = 0, caNoApprovedCo2 = 1", "ChkCo2",
         "ticked"},
        {"CO2 Null keeps the box", "caCO2 = NULL, caNoApprovedCo2 = 0", "txtCo2", ""},
        {"excess pence shown times 100", "caCHExcessFirstPence = 0.125", "txtCHExcessFirstPence", "12.50"},
        {"PCP breakdown Yes", "caPCPSelected = 1, caPCPBreakDIncluded = 1", "optPCPIncludeBreakD(1)",
         "ticked"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Db()->Execute(QStringLiteral("UPDATE tblCustomerAssumptions SET ") + QString::fromLatin1(r.sets) +
                          QStringLiteral(" WHERE CuID = ?"),
                      {id});
        OpenInWindow(id);
        EXPECT_EQ(Shown(Control(QString::fromLatin1(r.control))), QString::fromLatin1(r.shown));
        EXPECT_TRUE(ErrorReports().isEmpty());
        gPlanSaved = true;
        frmVehicle::Instance().CloseWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace

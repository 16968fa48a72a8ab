// The whole program as a user drives it, through its real windows: from the splash to a written report
// and the backup question at exit. Modal dialogs are shown and acted on by a script, as a user would
// act on them; message boxes are answered by the recording service.

#include "app/ProgramWindows.h"
#include "calc/clsCalculations.h"
#include "core/Globals.h"
#include "model/ReportRunPort.h"
#include "model/clsCustomer.h"
#include "model/clsQuote.h"
#include "model/clsTVN.h"
#include "report/ReportEngine.h"
#include "report/SpreadsheetAppPort.h"
#include "runtime/app/AppInfo.h"
#include "tests/report/XlsxProbe.h"
#include "tests/ui/PlanDialogsFixture.h"
#include "tests/ui/PlanWindowValues.h"
#include "tests/ui/ProgramStaging.h"
#include "tests/ui/Screenshot.h"
#include "ui/common/ModalRunner.h"
#include "ui/main/MainWindowAccess.h"
#include "ui/main/NewPlanConfirmationPort.h"
#include "ui/main/PlanListView.h"
#include "ui/main/frmOpenFiles.h"
#include "ui/main/frmProgressbar.h"
#include "ui/main/frmSplash.h"
#include "ui/main/info/Co2ListWindows.h"
#include "ui/main/info/InfoWindows.h"
#include "ui/plan/frmAccessories.h"
#include "ui/plan/frmVehicle.h"
#include "ui/plan/frmVehicleLookup.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLineEdit>
#include <QMap>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <deque>
#include <functional>

namespace uitest {
namespace {

// One expected modal dialog and what the user does in it.
struct Step {
    QString dialog; // its object name
    std::function<void(QDialog&)> act;
};

class DriveThroughTest : public PlanDialogsFixture {
protected:
    void SetUp() override {
        PlanDialogsFixture::SetUp();
        gPlanSaved = true;
        StageTemplates();
        StageVehicleData();
        app::InstallProgramWindows();
        app::InstallMainWindowAccess();
        ui::SetNewPlanConfirmationPort(nullptr);
        SetReportRunPort(&Reports());
        SetProgressWindowPort(&progress);
        SetSpreadsheetAppPort(&spreadsheet);
        ui::SetModalRunner([this](QDialog& d) { return RunScripted(d); });
        // Questions not scripted answer No; the error reporter's box would answer Ignore.
        boxes.DefaultReply = rt::ui::Answer::No;
        frmSplash::SetTimerInterval(20);
    }
    void TearDown() override {
        ui::SetModalRunner({});
        gStartupComplete = false;
        if (QWidget* main = ui::MainWindowWidget()) {
            gPlanSaved = true;
            boxes.DefaultReply = rt::ui::Answer::No;
            main->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        app::RemoveProgramWindows();
        ui::SetMainWindowAccess({});
        SetSpreadsheetAppPort(nullptr);
        SetProgressWindowPort(nullptr);
        frmSplash::SetTimerInterval(0); // the design's interval again
        PlanDialogsFixture::TearDown();
    }

    // Shows the dialog modally, as the program does, with the next step of the script acting in it.
    int RunScripted(QDialog& d) {
        seen << d.objectName();
        std::function<void(QDialog&)> act;
        if (script.empty() || script.front().dialog != d.objectName()) {
            ADD_FAILURE() << "a dialog no step expects: " << d.objectName().toStdString();
        } else {
            act = std::move(script.front().act);
            script.pop_front();
        }
        QPointer<QDialog> dialog(&d);
        QTimer::singleShot(0, &d, [this, dialog, act] {
            QApplication::setActiveWindow(dialog);
            test_support::Screenshot(
                *dialog,
                QStringLiteral("%1-%2").arg(++shots, 2, 10, QLatin1Char('0')).arg(dialog->objectName()));
            if (act)
                act(*dialog);
            if (dialog && dialog->isVisible()) {
                if (act)
                    ADD_FAILURE() << "the dialog stayed open: " << dialog->objectName().toStdString();
                dialog->reject();
            }
        });
        return d.exec();
    }

    // Waits, with the event loop running, until cond holds or 10 s pass.
    static bool WaitFor(const std::function<bool()>& cond) {
        QElapsedTimer t;
        t.start();
        while (!cond() && t.elapsed() < 10000)
            QTest::qWait(10);
        return cond();
    }

    static frmMain& Main() { return *frmMain::Instance(); }
    static void Menu(const char* name) {
        auto* action = Main().findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
        QCoreApplication::processEvents();
    }
    static void Type(QLineEdit* box, const QString& text) {
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(box->isEnabled()) << box->objectName().toStdString();
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QCoreApplication::sendEvent(box, &out);
    }
    static void Pick(QComboBox* box, const QString& text) {
        ASSERT_NE(box, nullptr);
        const int i = box->findText(text);
        ASSERT_GE(i, 0) << text.toStdString();
        box->setFocus();
        box->setCurrentIndex(i);
        emit box->activated(i);
        emit box->textActivated(text);
    }
    static void ClickOption(QAbstractButton* option) {
        ASSERT_NE(option, nullptr);
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
    }
    static void ShowTab(frmVehicle& w, int tab) {
        w.SSTab1->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        test_support::Screenshot(w, QStringLiteral("frmVehicle-tab%1").arg(tab));
    }

    int PlanCount() {
        auto rs = Db()->OpenRecordset(QStringLiteral("SELECT COUNT(*) AS n FROM tblCustomer"));
        return rs->Fields("n").AsLong();
    }

    std::deque<Step> script;
    QStringList seen;
    int shots = 0;
    ProgressWindowService progress;
    RecordingSpreadsheet spreadsheet;
};

// The named cell's value on a probed sheet, in the given column of the name's row.
double NamedValue(const QJsonObject& sheet, const QString& name, const QString& column) {
    const QString target = sheet[QStringLiteral("names")].toObject()[name].toString();
    const auto m = QRegularExpression(QStringLiteral("\\$?(\\d+)$")).match(target);
    if (!m.hasMatch())
        throw std::runtime_error("no name " + name.toStdString());
    const QJsonValue cell = sheet[QStringLiteral("cells")].toObject()[column + m.captured(1)];
    return cell.toObject()[QStringLiteral("value")].toObject()[QStringLiteral("num")].toDouble();
}

TEST_F(DriveThroughTest, FromStartUpToAReportAndExit) {
    // Start-up: the quick-start window, then the open dialog's "New Plan" and its confirmation.
    script.push_back(
        {QStringLiteral("frmQuickStart"), [](QDialog& d) { Click(Child<QPushButton>(d, "cmdClose")); }});
    script.push_back({QStringLiteral("frmOpenFiles"), [](QDialog& d) {
                          auto* list = d.findChild<PlanListView*>();
                          ASSERT_NE(list, nullptr);
                          DoubleClickRow(*list, 0);
                      }});
    script.push_back(
        {QStringLiteral("frmCustomerDetails"), [](QDialog& d) { Click(Child<QPushButton>(d, "cmdOK")); }});
    // Start-up's checks have passed (the program's own start is tested apart); the splash takes over.
    gStartupComplete = true;
    frmSplash::Load().ShowSplash();
    ASSERT_TRUE(WaitFor([] {
        return frmMain::Instance() && frmVehicle::Existing() && frmVehicle::Existing()->IsShown();
    })) << "seen: "
        << seen.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(script.empty());
    test_support::Screenshot(Main(), QStringLiteral("frmMain-new-plan"));
    ASSERT_EQ(PlanCount(), 1);

    // Every tab filled as a user fills it.
    frmVehicle& w = *frmVehicle::Existing();
    ShowTab(w, pwtEmployer);
    w.cmbEmployersName->setFocus();
    w.cmbEmployersName->lineEdit()->selectAll();
    QTest::keyClicks(w.cmbEmployersName, QStringLiteral("Harbour Freight Ltd"));
    Type(w.txtEmployersRef, QStringLiteral("HF-001"));
    Type(w.txtEmployeesName, QStringLiteral("Alex Morgan"));
    Type(w.txtDepRate, QStringLiteral("25"));
    ShowTab(w, pwtMain);
    // The car picked with the car selector: make, model, then type.
    script.push_back({QStringLiteral("frmVehicleLookup"), [](QDialog& d) {
                          auto& s = static_cast<frmVehicleLookup&>(d);
                          Pick(s.cmbVehicleMake, QStringLiteral("Calloway"));
                          Pick(s.cmbModel, s.cmbModel->itemText(1));
                          Pick(s.cmbVehicle, s.cmbVehicle->itemText(1));
                          ASSERT_FALSE(s.txtEngineSize->text().isEmpty());
                          s.cmdOK->click();
                      }});
    w.cmdModel->click();
    EXPECT_EQ(w.txtModel->text(), QStringLiteral("Calloway"));
    EXPECT_FALSE(w.txtVehicle->text().trimmed().isEmpty());
    EXPECT_NE(gPlanner->Customer().Quote().Vehicle().CO2Emission(), 0);
    Type(w.txtVehicleReg, QStringLiteral("ab21 cde"));
    w.dtpRegDate->setFocus();
    w.dtpRegDate->setDate(QDate(2019, 3, 1));
    // The prices with the accessories fitted before delivery, in their own dialog.
    script.push_back({QStringLiteral("frmAccessories"), [](QDialog& d) {
                          auto& prices = static_cast<frmAccessories&>(d);
                          Type(prices.txtVehicleListPriceActual, QStringLiteral("26500"));
                          Type(prices.txtVehiclePurchasePriceActual, QStringLiteral("24800"));
                          Type(prices.txtAccBefore, QStringLiteral("1200"));
                          Type(prices.txtAccBeforePP, QStringLiteral("1000"));
                          prices.cmdOK->click();
                      }});
    w.cmdPrice->click();
    EXPECT_EQ(w.txtVehicleListPrice->text(), QStringLiteral("27,700.00"));
    EXPECT_EQ(w.txtCostOfVehicle->text(), QStringLiteral("25,800.00"));
    Type(w.txtBusinessMiles, QStringLiteral("12000"));
    Type(w.txtPrivateMiles, QStringLiteral("3000"));
    Type(w.txtInsurance, QStringLiteral("650"));
    Type(w.txtMaintenance, QStringLiteral("400"));
    Type(w.txtAARAC, QStringLiteral("150"));
    ClickOption(w.OptAvailable[0]);
    ASSERT_GE(w.chkTaxYear.size(), 3u);
    for (size_t i = w.chkTaxYear.size() - 3; i < w.chkTaxYear.size(); ++i)
        if (!w.chkTaxYear[i]->isChecked())
            ClickOption(w.chkTaxYear[i]);
    ShowTab(w, pwtMain);
    ShowTab(w, pwtContributions);
    Type(w.txtCapitalCost, QStringLiteral("1000"));
    Type(w.txtGrossAnnualCash, QStringLiteral("4800"));
    ShowTab(w, pwtFinance);
    ShowTab(w, pwtUser);
    EXPECT_FALSE(gPlanSaved);

    // Save with a name; close; open it again from the list: every value is back in its box.
    script.push_back(
        {QStringLiteral("frmSavePlanName"), [](QDialog& d) { Click(Child<QPushButton>(d, "cmdSave")); }});
    Menu("mnuSave");
    EXPECT_TRUE(gPlanSaved);
    const int planId = gPlanner->Customer().ID();
    const QMap<QString, QString> before = Shown(w);
    Menu("mnuClose");
    EXPECT_FALSE(frmVehicle::Existing() && frmVehicle::Existing()->IsShown());

    Menu("mnuOpen");
    frmOpenFiles* open = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<frmOpenFiles*>(top); d && d->isVisible())
                open = d;
        return open != nullptr;
    }));
    test_support::Screenshot(*open, QStringLiteral("frmOpenFiles-existing"));
    DoubleClickRow(*open->findChild<PlanListView*>(), 0);
    ASSERT_TRUE(WaitFor([] { return frmVehicle::Existing() && frmVehicle::Existing()->IsShown(); }));
    EXPECT_EQ(gPlanner->Customer().ID(), planId);
    const QMap<QString, QString> after = Shown(*frmVehicle::Existing());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        // The road tax is worked out afresh on loading, for the period chosen after it was last shown.
        if (it.key() != QLatin1String("txtRoadTax")) {
            EXPECT_TRUE(SameValue(after.value(it.key()), it.value()))
                << it.key().toStdString() << ": \"" << it.value().toStdString() << "\" came back as \""
                << after.value(it.key()).toStdString() << "\"";
        }

    // View Report & Workings: the workbook as its reader gets it.
    Menu("mnuEmployeeReports");
    ASSERT_EQ(spreadsheet.shown.size(), 1)
        << "boxes: " << Prompts().join(QStringLiteral(" | ")).toStdString();
    const QString report = spreadsheet.shown.front();
    const QJsonObject probe = testxl::Probe(report);
    QStringList sheets;
    for (const QJsonValue& s : probe[QStringLiteral("sheets")].toArray())
        sheets << s.toObject()[QStringLiteral("name")].toString();
    for (const char* name : {"Summary", "Employee", "Employer", "Workings", "Data"})
        EXPECT_TRUE(sheets.contains(QString::fromLatin1(name)))
            << name << " in " << sheets.join(',').toStdString();
    clsCalculations& calc = gPlanner->Calculations();
    const QJsonObject summary = testxl::Sheet(probe, QStringLiteral("Summary"));
    EXPECT_NEAR(NamedValue(summary, QStringLiteral("SmEmployeeCC"), QStringLiteral("E")),
                calc.EmployeeTotalCC(), 0.005);
    EXPECT_NEAR(NamedValue(summary, QStringLiteral("SmEmployeeCO"), QStringLiteral("F")),
                calc.EmployeeTotalCO(), 0.005);
    EXPECT_NEAR(NamedValue(summary, QStringLiteral("SmEmployerCC"), QStringLiteral("E")),
                calc.EmployerTotalCC(), 0.005);
    EXPECT_NEAR(NamedValue(summary, QStringLiteral("SmEmployerCO"), QStringLiteral("F")),
                calc.EmployerTotalCO(), 0.005);
    const testxl::Recalculation recalc = testxl::Recalculate(report);
    EXPECT_EQ(recalc.exitCode, 0) << recalc.output.toStdString();

    // Replicate, then delete the copy; the original stays.
    script.push_back({QStringLiteral("frmSavePlanName"), [](QDialog& d) {
                          Type(&Child<QLineEdit>(d, "txtEmployersRef"), QStringLiteral("HF-002"));
                          Click(Child<QPushButton>(d, "cmdSave"));
                      }});
    Menu("mnuReplicate");
    ASSERT_EQ(PlanCount(), 2);
    const int copyId = gPlanner->Customer().ID();
    EXPECT_NE(copyId, planId);
    Menu("mnuClose");
    script.push_back({QStringLiteral("frmDeleteplan"), [&](QDialog& d) {
                          auto& list = *d.findChild<PlanListView*>();
                          int row = -1;
                          const QStringList refs = References(list);
                          row = static_cast<int>(refs.indexOf(QStringLiteral("HF-002")));
                          ASSERT_GE(row, 0) << refs.join(',').toStdString();
                          ClickRow(list, row);
                          boxes.Script(rt::ui::Answer::Yes);
                          Click(Child<QPushButton>(d, "cmdOK"));
                          if (d.isVisible())
                              Click(Child<QPushButton>(d, "cmdCancel"));
                      }});
    Menu("mnuDlelete");
    EXPECT_EQ(PlanCount(), 1);

    // Exit: the backup question, answered No, and the main window goes.
    boxes.Calls.clear();
    boxes.Script(rt::ui::Answer::No);
    Menu("mnuExit");
    ASSERT_TRUE(WaitFor([] { return !ui::MainWindowWidget() || !ui::MainWindowWidget()->isVisible(); }));
    ASSERT_FALSE(boxes.Calls.empty());
    EXPECT_EQ(boxes.Calls.front().prompt, QStringLiteral("Take a Backup now?"));
    EXPECT_TRUE(script.empty());
}

// The CO2 list's Print button, hidden as the window's design keeps it, prints a copy of the CO2 list
// workbook through the report engine the program joins it to, and leaves the list open.
TEST_F(DriveThroughTest, TheCo2ListsPrintButtonPrintsTheCo2ListWorkbook) {
    QMdiArea area;
    info::ShowCO2_75(area);
    auto* list = area.findChild<info::Co2ListWindow*>();
    ASSERT_NE(list, nullptr);
    list->cmdPrint->click();
    EXPECT_EQ(spreadsheet.printed, QStringList{rt::UserDataPath() + QStringLiteral("/PrintCo21.xlsx")});
    EXPECT_TRUE(spreadsheet.shown.isEmpty());
    EXPECT_TRUE(Prompts().isEmpty()) << Prompts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(area.findChild<info::Co2ListWindow*>(), list);
}

} // namespace
} // namespace uitest

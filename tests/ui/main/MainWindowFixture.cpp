#include "tests/ui/main/MainWindowFixture.h"

#include "core/Globals.h"
#include "model/clsCustomer.h"
#include "model/clsSystemAssumptions.h"
#include "model/clsTVN.h"
#include "runtime/ui/MessageBox.h"
#include "ui/common/FormHelpers.h"

#include <QDialog>

namespace uitest {

bool FakePlanEntryWindow::Unload() {
    if (!loaded)
        return true;
    const bool ask = gPlanner && gPlanner->Customer().ID() != 0 && !gPlanSaved;
    log << QStringLiteral("plan window unload%1").arg(gPlanner ? QString() : QStringLiteral(" (no plan)"));
    if (ask) {
        const auto answer =
            rt::ui::MsgBox(QStringLiteral("Save Changes to Company Car Plan?"), rt::ui::Buttons::YesNoCancel,
                           rt::ui::Icon::Question, QStringLiteral("Save Changes"));
        if (answer == rt::ui::Answer::Cancel) {
            log << QStringLiteral("plan window stays");
            return false;
        }
        gPlanSaved = true;
    }
    loaded = false;
    return true;
}

QWidget& FakeInformation::CO2ListWindow() {
    if (!co2) {
        co2 = new QWidget;
        co2->setObjectName(QStringLiteral("frmCO2_75"));
        co2->setWindowTitle(QStringLiteral("Vehicles CO2"));
    }
    log << QStringLiteral("CO2 list");
    return *co2;
}

void MainWindowFixture::SetUp() {
    PlanFixture::SetUp();
    NewPlanner();
    main = std::make_unique<frmMain>();
    frmMain::Ports ports;
    ports.PlanWindow = &planWindow;
    ports.Accessories = &accessories;
    ports.OpenFiles = &openFiles;
    ports.CustomerDetails = &customerDetails;
    ports.DeletePlan = &deletePlan;
    ports.QuickStart = &quickStart;
    ports.Information = &information;
    ports.ReportForms = &reportForms;
    ports.Splash = &splash;
    main->SetPorts(ports);
    main->SetModalRunner([this](QDialog& dialog) {
        modals << dialog.objectName();
        return int(QDialog::Rejected);
    });
    ui::SetHelpViewer([this](int topic) { helpTopics << topic; });
    // The dialogs of the model show nothing unless a test says so.
    saveDialog.onShow = nullptr;
}

void MainWindowFixture::TearDown() {
    main.reset();
    ui::SetHelpViewer({});
    PlanFixture::TearDown();
}

QAction& MainWindowFixture::Action(const QString& name) const {
    auto* action = main->findChild<QAction*>(name);
    EXPECT_NE(action, nullptr) << name.toStdString();
    if (!action)
        throw std::runtime_error("no such action");
    return *action;
}

void MainWindowFixture::Click(const QString& name) const {
    Action(name).trigger();
}

void MainWindowFixture::OpenSavedPlan() {
    modeltest::FillPlan(*gPlanner);
    ASSERT_TRUE(gPlanner->SaveEntirePlan());
    ASSERT_NE(gPlanner->Customer().ID(), 0);
    gPlanSaved = true;
    planWindow.loaded = true;
    main->SwitchPlanCommands(true);
}

// A fresh plan object starts with no default depreciation rate.
void MainWindowFixture::MarkPlanner() {
    gPlanner->Assumptions().setUADepreciation(77);
}

bool MainWindowFixture::PlannerKept() const {
    return gPlanner && gPlanner->Assumptions().UADepreciation() == 77.0f;
}

} // namespace uitest

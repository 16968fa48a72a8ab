#pragma once

// The main window on a fresh plan database, with every window it opens faked: each fake writes what
// happens to it into one log, so a test can read the order of events.

#include "tests/core/FakeTextBox.h"
#include "tests/model/PlanFixture.h"
#include "ui/main/AccessoriesDialogPort.h"
#include "ui/main/InformationWindowsPort.h"
#include "ui/main/NewPlanConfirmationPort.h"
#include "ui/main/PlanDialogPorts.h"
#include "ui/main/PlanWindowCommandsPort.h"
#include "ui/main/ReportFormsPort.h"
#include "ui/main/SplashWindowPort.h"
#include "ui/main/frmMain.h"

#include <QAction>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace uitest {

using EventLog = QStringList;

// The plan entry window: loaded and shown until unloaded. Its unload asks the save question as the
// real window does, answered by the message-box script.
struct FakePlanEntryWindow : PlanWindowCommandsPort {
    explicit FakePlanEntryWindow(EventLog& log) : log(log) {}
    bool Loaded() const override { return loaded; }
    bool Unload() override;
    void dtpRegDate_Change() override { log << QStringLiteral("dtpRegDate_Change"); }
    void OpenNumberedInstance() override { log << QStringLiteral("plan window instance"); }
    void ShowSharedRows() override { log << QStringLiteral("ShowSharedRows"); }
    EventLog& log;
    bool loaded = true;
};

struct FakeAccessories : ui::AccessoriesDialogPort {
    explicit FakeAccessories(EventLog& log) : log(log) {}
    core::TextBoxPort& txtlessVat() override { return box; }
    void UpdateAllSubs(double lessVat) override { log << QStringLiteral("UpdateAllSubs(%1)").arg(lessVat); }
    EventLog& log;
    FakeTextBox box{QStringLiteral("0")};
};

struct FakeOpenFiles : OpenFilesDialogPort {
    explicit FakeOpenFiles(EventLog& log) : log(log) {}
    void ShowModal() override { log << QStringLiteral("open dialog modal"); }
    void ShowModeless() override { log << QStringLiteral("open dialog modeless"); }
    void SelectExistingTab() override { log << QStringLiteral("open dialog Existing tab"); }
    void Close() override { log << QStringLiteral("open dialog closed"); }
    void Refresh() override { log << QStringLiteral("open dialog refreshed"); }
    EventLog& log;
};

struct FakeCustomerDetails : CustomerDetailsDialogPort {
    explicit FakeCustomerDetails(EventLog& log) : log(log) {}
    void Start(int32_t mode) override {
        this->mode = mode;
        log << QStringLiteral("new plan confirmation Start(%1)").arg(mode);
    }
    // Answered Add, as the real window's Add first lets the plan in hand make way.
    void ShowModal() override {
        log << QStringLiteral("new plan confirmation modal");
        if (mode == 0)
            ui::MakeWayForNewPlan();
    }
    EventLog& log;
    int32_t mode = -1;
};

struct FakeDeletePlan : DeletePlanDialogPort {
    explicit FakeDeletePlan(EventLog& log) : log(log) {}
    void ShowModal() override { log << QStringLiteral("delete dialog modal"); }
    EventLog& log;
};

struct FakeQuickStart : QuickStartWindowPort {
    explicit FakeQuickStart(EventLog& log) : log(log) {}
    void ShowModal() override { log << QStringLiteral("quick start modal"); }
    void ShowModeless() override { log << QStringLiteral("quick start modeless"); }
    EventLog& log;
};

struct FakeInformation : InformationWindowsPort {
    explicit FakeInformation(EventLog& log) : log(log) {}
    QWidget& CO2ListWindow() override;
    void UnloadMileageRateFinder() override { log << QStringLiteral("mileage rates unloaded"); }
    EventLog& log;
    QWidget* co2 = nullptr; // owned by the main window's child once shown
};

struct FakeReportForms : ReportFormsPort {
    explicit FakeReportForms(EventLog& log) : log(log) {}
    void InfoRequest(bool print) override { log << QStringLiteral("InfoRequest(%1)").arg(print); }
    EventLog& log;
};

struct FakeSplash : SplashWindowPort {
    explicit FakeSplash(EventLog& log) : log(log) {}
    void Unload() override { log << QStringLiteral("splash unloaded"); }
    EventLog& log;
};

class MainWindowFixture : public modeltest::PlanFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The main window's menu item or toolbar button of that object name.
    QAction& Action(const QString& name) const;
    // Clicks a menu item or toolbar button as the user would.
    void Click(const QString& name) const;
    // Makes the plan look opened from the list: a saved plan with an ID, its window loaded.
    void OpenSavedPlan();
    // Marks the plan object in gPlanner, so that a test can tell whether it is still the same one.
    void MarkPlanner();
    bool PlannerKept() const;

    EventLog log;
    FakePlanEntryWindow planWindow{log};
    FakeAccessories accessories{log};
    FakeOpenFiles openFiles{log};
    FakeCustomerDetails customerDetails{log};
    FakeDeletePlan deletePlan{log};
    FakeQuickStart quickStart{log};
    FakeInformation information{log};
    FakeReportForms reportForms{log};
    FakeSplash splash{log};
    std::unique_ptr<frmMain> main;
    QStringList modals;    // object names of the dialogs the main window ran modally
    QList<int> helpTopics; // topics the help viewer was asked for
};

} // namespace uitest

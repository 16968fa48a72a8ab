#pragma once

// The fixture of the plan-keeping window tests: the real main window and plan window, message boxes
// answered by the recording service and modal dialogs by a script acting in them.

#include "app/ProgramWindows.h"
#include "core/Globals.h"
#include "model/clsCusAssumptions.h"
#include "model/clsCustomer.h"
#include "model/clsQuote.h"
#include "model/clsSystemAssumptions.h"
#include "model/clsTVN.h"
#include "model/clsVehicle.h"
#include "tests/support/PlanDbFixture.h"
#include "tests/ui/PlanDialogsFixture.h"
#include "tests/ui/PlanTabFixture.h"
#include "tests/ui/Screenshot.h"
#include "ui/common/ModalRunner.h"
#include "ui/main/MainWindowAccess.h"
#include "ui/main/NewPlanConfirmationPort.h"
#include "ui/main/PlanDialogPorts.h"
#include "ui/main/PlanListView.h"
#include "ui/main/frmMain.h"
#include "ui/main/frmOpenFiles.h"
#include "ui/outside/BackupComponent.h"
#include "ui/plan/frmVehicle.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>

#include <cmath>
#include <deque>
#include <functional>

namespace uitest {

using plantest::Type;
using rt::ui::Answer;

const QString kSaveQuestion = QStringLiteral("Save Changes to Company Car Plan?");
const QString kBackupQuestion = QStringLiteral("Take a Backup now?");

// One expected modal dialog and what the user does in it.
struct Step {
    QString dialog; // its object name
    std::function<void(QDialog&)> act;
};

class PlanKeepingTest : public PlanDialogsFixture {
public: // the tables' steps act through a reference to the fixture
    void SetUp() override {
        PlanDialogsFixture::SetUp();
        gPlanSaved = true;
        app::InstallProgramWindows(); // the real plan window, prices dialog and name dialog
        ui::SetNewPlanConfirmationPort(nullptr);
        ui::SetModalRunner([this](QDialog& d) { return RunScripted(d); });
        BackupComponent::SetFileChooser([this](int16_t mode, const QString&) {
            chooserModes << mode;
            return chosenFile;
        });
        boxes.DefaultReply = Answer::No;
        main = new frmMain;
        main->SetPorts(app::MainWindowPorts());
        main->SetModalRunner([this](QDialog& d) { return RunScripted(d); });
        main->show();
    }
    void TearDown() override {
        gPlanSaved = true;
        boxes.Scripted.clear();
        boxes.DefaultReply = Answer::No;
        if (main)
            main->close();
        delete main.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        BackupComponent::SetFileChooser({});
        ui::SetModalRunner({});
        app::RemoveProgramWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PlanDialogsFixture::TearDown();
    }

    // Shows the dialog as the program does, with the next step of the script acting in it; a dialog that
    // is still up afterwards is closed as by its close box.
    int RunScripted(QDialog& d) {
        seen << d.objectName();
        QPointer<QDialog> dialog(&d);
        int result = QDialog::Rejected;
        // The program may show the same dialog again: the hook dies with this call, not with the dialog.
        QObject hookLife;
        QObject::connect(&d, &QDialog::finished, &hookLife, [&result](int r) { result = r; });
        d.show();
        QApplication::setActiveWindow(&d);
        if (script.empty() || script.front().dialog != d.objectName()) {
            ADD_FAILURE() << "a dialog no step expects: " << d.objectName().toStdString();
        } else {
            const auto act = std::move(script.front().act);
            script.pop_front();
            act(d);
        }
        if (dialog && dialog->isVisible())
            dialog->reject();
        return result;
    }

    // The name dialog, saved with its Save button as it stands.
    void ExpectSaveDialog() {
        script.push_back(
            {QStringLiteral("frmSavePlanName"), [](QDialog& d) { Click(Child<QPushButton>(d, "cmdSave")); }});
    }

    // The next box is answered first.
    void AnswerFirst(Answer answer) { boxes.Scripted.push_front(answer); }
    void Menu(const char* name) {
        auto* action = main->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
        QCoreApplication::processEvents();
    }
    bool Enabled(const char* name) const {
        auto* action = main->findChild<QAction*>(QString::fromLatin1(name));
        return action && action->isEnabled();
    }

    // Stores a plan as a save would, and leaves a fresh plan object; returns its ID.
    int StorePlan(const QString& employer, const QString& ref, const QString& employee,
                  const std::function<void(clsTVN&)>& extra = {}) {
        NewPlanner();
        modeltest::FillPlan(*gPlanner);
        clsCustomer& c = gPlanner->Customer();
        c.setCustomerName(employer);
        c.setCustomerRef(ref);
        c.setEmployeeName(employee);
        if (extra)
            extra(*gPlanner);
        EXPECT_TRUE(gPlanner->SaveEntirePlan());
        const int id = c.ID();
        NewPlanner();
        gPlanSaved = true;
        return id;
    }

    frmOpenFiles* OpenDialog() const {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<frmOpenFiles*>(w); dialog && dialog->isVisible())
                return dialog;
        return nullptr;
    }
    // Double-clicks the plan's line in the open dialog's list.
    void PickInOpenDialog(int planId) {
        frmOpenFiles* dialog = OpenDialog();
        ASSERT_NE(dialog, nullptr);
        auto& list = *dialog->findChild<PlanListView*>();
        for (int row = 0; row < list.Count(); ++row)
            if (PlanListView::PlanIdOfKey(list.Key(row)) == planId) {
                DoubleClickRow(list, row);
                QCoreApplication::processEvents();
                return;
            }
        FAIL() << "plan " << planId << " is not listed";
    }
    // File, Open, then the plan's line in the list.
    void OpenPlan(int planId) {
        Menu("mnuOpen");
        PickInOpenDialog(planId);
    }
    // File, New, then Add in the new plan confirmation.
    void NewPlan() {
        script.push_back({QStringLiteral("frmCustomerDetails"),
                          [](QDialog& d) { Click(Child<QPushButton>(d, "cmdOK")); }});
        Menu("mnuNew");
    }

    static frmVehicle& PlanWindow() {
        frmVehicle* w = frmVehicle::Existing();
        if (!w || !w->IsShown())
            throw std::runtime_error("no plan window");
        return *w;
    }
    static bool PlanWindowShown() { return frmVehicle::Existing() && frmVehicle::Existing()->IsShown(); }

    QVariantMap Header(int planId) {
        return modeltest::RowOf(*Db(), QStringLiteral("SELECT * FROM tblCustomer WHERE CuID = ?"), {planId});
    }
    QVariantMap Terms(int planId) {
        return modeltest::RowOf(*Db(), QStringLiteral("SELECT * FROM tblCustomerAssumptions WHERE CuID = ?"),
                                {planId});
    }
    QVariantMap Prices(int planId) {
        return modeltest::RowOf(*Db(), QStringLiteral("SELECT * FROM tblAccessories WHERE CuID = ?"),
                                {planId});
    }

    QPointer<frmMain> main;
    std::deque<Step> script;
    QStringList seen;
    QList<int> chooserModes;
    QString chosenFile;
};

} // namespace uitest

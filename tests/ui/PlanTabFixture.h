#pragma once

// The plan entry window on a new plan, shown, for tests that drive its tabs and dialogs as a user does.

#include "core/Globals.h"
#include "model/clsCusAssumptions.h"
#include "model/clsCustomer.h"
#include "model/clsQuote.h"
#include "model/clsTVN.h"
#include "model/clsVehicle.h"
#include "tests/model/PlanFixture.h"
#include "ui/plan/AccessoriesDialogAccess.h"
#include "ui/plan/frmVehicle.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>

namespace plantest {

struct QuietPricesDialog : ui::AccessoriesDialogPort {
    int checks = 0;
    int updates = 0;
    void UpdateAllSubs() override { ++updates; }
    void RefreshPlanValues() override {}
    void Unload() override {}
    void CheckAccTotal() override { ++checks; }
};

// Replaces a box's text as a user does: select all, then type.
inline void Type(QLineEdit* box, const QString& text) {
    box->setFocus();
    box->selectAll();
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else
        QTest::keyClicks(box, text);
}
// The focus leaves the control.
inline void Leave(QWidget* box) {
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QCoreApplication::sendEvent(box, &out);
}

// A message-box service whose boxes take the focus while they are up, as a real box does.
class FocusTakingBoxes : public rt::ui::RecordingMessageBoxService {
public:
    rt::ui::Answer Show(const rt::ui::MessageBoxRequest& request) override {
        QWidget* before = QApplication::activeWindow();
        QWidget box;
        auto* ok = new QPushButton(QStringLiteral("OK"), &box);
        box.show();
        QApplication::setActiveWindow(&box);
        ok->setFocus(Qt::ActiveWindowFocusReason);
        QApplication::processEvents();
        const rt::ui::Answer answer = RecordingMessageBoxService::Show(request);
        box.hide();
        if (before)
            QApplication::setActiveWindow(before);
        return answer;
    }
};

// The prompt and title of every box shown since the last call.
inline QStringList TakeBoxes(rt::ui::RecordingMessageBoxService& boxes) {
    QStringList shown;
    for (const auto& call : boxes.Calls)
        shown << call.prompt + QStringLiteral(" | ") + call.title;
    boxes.Calls.clear();
    return shown;
}

class PlanTabFixture : public modeltest::PlanFixture {
protected:
    void SetUp() override {
        PlanFixture::SetUp();
        ui::SetAccessoriesDialogPort(&prices);
        gNewPlanLoading = false;
        NewPlanner();
        w = &frmVehicle::Instance();
        w->GetMainData();
        w->Show();
        QApplication::setActiveWindow(w);
        boxes.Calls.clear();
    }
    void TearDown() override {
        if (frmVehicle* still = frmVehicle::Existing()) {
            gPlanSaved = true;
            still->CloseWindow();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ui::SetAccessoriesDialogPort(nullptr);
        PlanFixture::TearDown();
    }

    // Closes the plan window and opens the saved plan numbered id in a new one, as a user does. True when it
    // loaded.
    bool ReopenPlan(int32_t id) {
        gPlanSaved = true;
        w->CloseWindow();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        NewPlanner();
        if (!gPlanner->LoadCustomer(id))
            return false;
        w = &frmVehicle::Instance();
        w->GetMainData();
        w->Show();
        return true;
    }

    clsCusAssumptions& Terms() { return gPlanner->Customer().Quote().Assumptions(); }
    clsVehicle& Car() { return gPlanner->Customer().Quote().Vehicle(); }

    static void Type(QLineEdit* box, const QString& text) { plantest::Type(box, text); }
    static void Leave(QWidget* box) { plantest::Leave(box); }
    static void Click(QWidget* control) { QTest::mouseClick(control, Qt::LeftButton); }
    // Picks a list item as from the drop-down; false when the list has no such item.
    static bool Choose(QComboBox* list, const QString& text) {
        const int target = list->findText(text);
        if (target < 0)
            return false;
        list->setFocus();
        list->setCurrentIndex(target);
        emit list->activated(target);
        emit list->textActivated(text);
        return true;
    }

    QuietPricesDialog prices;
    frmVehicle* w = nullptr;
};

} // namespace plantest

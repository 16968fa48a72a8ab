#include "ui/common/ModalRunner.h"
#include "ui/main/NewPlanConfirmationPort.h"
#include "ui/main/PlanEntryWindowPort.h"
#include "ui/main/frmCustomerDetails.h"

#include <QApplication>
#include <QPointer>

namespace ui {

namespace {

PlanEntryWindowPort* planEntryWindow = nullptr;
NewPlanConfirmationPort* newPlanConfirmation = nullptr;

// The real confirmation window: made afresh by Start (its load runs then), unloaded when its modal
// show ends.
class RealNewPlanConfirmation : public NewPlanConfirmationPort {
public:
    void Start(int entry) override {
        if (!window_)
            window_ = new frmCustomerDetails(QApplication::activeWindow());
        window_->Start(entry);
    }
    void ShowModal() override {
        if (!window_)
            window_ = new frmCustomerDetails(QApplication::activeWindow());
        window_->setAttribute(Qt::WA_DeleteOnClose);
        ui::RunModal(*window_);
    }

private:
    QPointer<frmCustomerDetails> window_;
};

} // namespace

PlanEntryWindowPort* PlanEntryWindow() {
    return planEntryWindow;
}
void SetPlanEntryWindowPort(PlanEntryWindowPort* port) {
    planEntryWindow = port;
}

NewPlanConfirmationPort& NewPlanConfirmation() {
    static RealNewPlanConfirmation real;
    return newPlanConfirmation ? *newPlanConfirmation : real;
}
void SetNewPlanConfirmationPort(NewPlanConfirmationPort* port) {
    newPlanConfirmation = port;
}

namespace {
std::function<bool()>& MakeWay() {
    static std::function<bool()> makeWay;
    return makeWay;
}
} // namespace

void SetMakeWayForNewPlan(std::function<bool()> makeWay) {
    MakeWay() = std::move(makeWay);
}
bool MakeWayForNewPlan() {
    return !MakeWay() || MakeWay()();
}

} // namespace ui

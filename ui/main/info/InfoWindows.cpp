#include "ui/main/info/InfoWindows.h"

#include "ui/common/ModalRunner.h"
#include "ui/main/info/Co2ListWindows.h"
#include "ui/main/info/NoteWindows.h"
#include "ui/main/info/TableWindows.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace info {

namespace {

template <class T> void ShowModal(QWidget* owner) {
    ui::RunModal(Instance<T>(owner));
}

template <class T> void ShowChild(QMdiArea& area) {
    T& window = Instance<T>();
    auto* frame = qobject_cast<QMdiSubWindow*>(window.parentWidget());
    if (!frame) {
        frame = area.addSubWindow(&window, Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                               Qt::WindowCloseButtonHint);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->setWindowTitle(window.windowTitle());
    }
    frame->show();
    window.show();
    area.setActiveSubWindow(frame);
    frame->raise();
}

} // namespace

void ShowContributions(QWidget* owner) {
    ShowModal<frmContributions>(owner);
}
void ShowEuroIVInfo(QWidget* owner) {
    ShowModal<frmEuroIVInfo>(owner);
}
void ShowExciseDuty(QWidget* owner) {
    ShowModal<frmExciseDuty>(owner);
}
void ShowFuelScaleCharge(QWidget* owner) {
    ShowModal<frmFuelScaleCharge>(owner);
}
void ShowInsuranceGuide(QWidget* owner) {
    ShowModal<frmInsuranceGuide>(owner);
}
void ShowIRFuelRates(QWidget* owner) {
    ShowModal<frmIRFuelRates>(owner);
}
void ShowMileageRateFinder(QWidget* owner) {
    ShowModal<frmMileageRateFinder>(owner);
}
void ShowCO2Guide(QWidget* owner) {
    ShowModal<frmCO2Guide>(owner);
}
void ShowInfo(QWidget* owner) {
    ShowModal<frmInfo>(owner);
}

void ShowCO2_75(QMdiArea& area) {
    ShowChild<frmCO2_75>(area);
}
void ShowCO2_95(QMdiArea& area) {
    ShowChild<frmCO2_95>(area);
}
void ShowCO2_120(QMdiArea& area) {
    ShowChild<frmCO2_120>(area);
}
void ShowTaxBenefit(QMdiArea& area) {
    ShowChild<frmTaxBenefit>(area);
}

void UnloadMileageRateFinder() {
    if (auto* w = Loaded<frmMileageRateFinder>())
        w->Unload();
}

void UnloadAll() {
    UnloadAllWindows();
}

} // namespace info

#include "ui/main/PlanTabStrip.h"

#include "model/modMain_Plan.h"
#include "runtime/app/AppInfo.h"
#include "runtime/ui/MessageBox.h"
#include "ui/main/LoadPlan.h"
#include "ui/main/PlanEntryWindowPort.h"
#include "ui/main/PlanListView.h"
#include "ui/main/frmMain.h"

#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QTabBar>

namespace ui {

QLabel* MakePlanBanner(QWidget* dialog, const QRect& place) {
    auto* banner = new QLabel(dialog);
    banner->setObjectName(QStringLiteral("Picture1"));
    banner->setGeometry(place);
    banner->setPixmap(PlanDialogBanner(place.size()));
    return banner;
}

QTabBar* MakePlanTabStrip(QWidget* dialog, const QRect& place) {
    auto* strip = new QWidget(dialog);
    strip->setObjectName(QStringLiteral("TabStrip1"));
    strip->setGeometry(place);
    auto* tabs = new QTabBar(strip);
    tabs->setObjectName(QStringLiteral("TabStrip1Tabs"));
    tabs->setExpanding(false);
    tabs->setDrawBase(false);
    const struct {
        const char* caption;
        const char* key;
    } rows[] = {{"New", "pgNew"}, {"Existing", "pgExisting"}, {"Recent", "pgRecent"}};
    for (const auto& row : rows)
        tabs->setTabData(tabs->addTab(QString::fromLatin1(row.caption)), QString::fromLatin1(row.key));
    tabs->adjustSize();
    auto* panel = new QFrame(strip);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setGeometry(0, tabs->height() - 1, place.width(), place.height() - tabs->height() + 1);
    tabs->raise();
    return tabs;
}

void ShowSelectedTab(const QTabBar& tabs, const PlanTabFillers& fillers) {
    const QString key = tabs.tabData(tabs.currentIndex()).toString();
    if (key == QLatin1String("pgNew"))
        fillers.newPlan();
    else if (key == QLatin1String("pgExisting"))
        fillers.existing();
    else if (key == QLatin1String("pgRecent"))
        fillers.recent();
}

void OpenSavedPlan(QDialog& dialog, int32_t planId, const std::function<void()>& listAgain) {
    // The plan in hand goes first, through the closing rule; Cancel keeps it and the dialog.
    if (!modMain::MayClosePlan(modMain::AskToSaveOpenPlan()))
        return;
    // The plan in hand goes whole, as File, Close lets it go, so that nothing of it (dropped edits, the
    // firm-wide rates among them) rides into the chosen plan and its next save.
    if (frmMain* main = frmMain::Instance())
        main->mnuClose_Click();
    // The plan window opens only on a plan that loaded whole; otherwise the dialog stays for another
    // choice (the loader has said what went wrong), so a half-loaded plan is never saved over another.
    switch (modMain::LoadPlan(planId)) {
    case clsTVN::PlanLoad::Loaded:
        break;
    case clsTVN::PlanLoad::NoSuchPlan:
        // Another user deleted it after the list was read; the box stands over the list as it now is.
        listAgain();
        rt::ui::MsgBox(QStringLiteral("This plan was deleted since the list was shown. The list now shows "
                                      "the plans as they are."),
                       rt::ui::Buttons::OKOnly, rt::ui::Icon::Information, rt::ProductName());
        return;
    case clsTVN::PlanLoad::Failed:
        return;
    }
    // Nor on one whose window could not be filled whole: that plan goes as File, Close lets it go (its
    // window already closed unasked), and the dialog stays.
    if (auto* window = PlanEntryWindow()) {
        if (!window->Start(pwmOpenPlan)) {
            if (frmMain* main = frmMain::Instance())
                main->mnuClose_Click();
            return;
        }
        dialog.close();
        window->Show();
        return;
    }
    dialog.close();
}

void StartNewPlan(QDialog& dialog) {
    if (!modMain::MayClosePlan(modMain::AskToSaveOpenPlan()))
        return;
    // Hidden, not yet closed: closing deletes the dialog, and its list is still inside the double-click
    // while the new plan starts.
    dialog.hide();
    // The plan in hand still carries the old plan's number: a new plan starts from a fresh plan object,
    // the one way File, New starts it.
    if (frmMain* main = frmMain::Instance())
        main->NewPlanner();
    dialog.close();
}

} // namespace ui

#pragma once

#include <QString>

#include <cstdint>
#include <functional>

class QDialog;
class QLabel;
class QRect;
class QTabBar;
class QWidget;

namespace ui {

// The open dialogs' banner picture ("Picture1") at the given place.
QLabel* MakePlanBanner(QWidget* dialog, const QRect& place);
// The open dialogs' tab strip ("TabStrip1") at the given place: a bar with the tabs "New" (key "pgNew"),
// "Existing" ("pgExisting") and "Recent" ("pgRecent") over a panel.
QTabBar* MakePlanTabStrip(QWidget* dialog, const QRect& place);
// Runs the filler of the selected tab: "pgNew", "pgExisting" or "pgRecent" (case counts); another
// key runs none.
struct PlanTabFillers {
    std::function<void()> newPlan, existing, recent;
};
void ShowSelectedTab(const QTabBar& tabs, const PlanTabFillers& fillers);

// The choice of a saved plan in an open dialog: after the save question (Cancel keeps the plan and the
// dialog) closes the plan in hand through the main window's File, Close, loads the chosen plan into the
// fresh plan object, closes the dialog and starts the plan entry window on it. A plan that did not load
// (the failure has been reported) leaves the dialog open; one deleted since the list was shown is told,
// and listAgain shows the list as it now is.
void OpenSavedPlan(QDialog& dialog, int32_t planId, const std::function<void()>& listAgain);
// The choice of a new plan: after the save question (Cancel keeps the plan and the dialog) closes the
// dialog and starts a new plan as the main window's File, New does; without a main window only the
// dialog closes.
void StartNewPlan(QDialog& dialog);

} // namespace ui

#include "ui/main/PlanDialogShared.h"

#include "model/PlanLists.h"
#include "model/clsTVN.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/ui/MessageBox.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace ui {

void ShowPlanDialogError(const rt::RuntimeError& e) {
    rt::ui::MsgBox(QStringLiteral("Error") + QString::number(e.Number()) + QStringLiteral("- ") +
                       e.Description(),
                   rt::ui::Buttons::OKOnly, rt::ui::Icon::None, QStringLiteral("Error"));
}

void AddEmployerNames(QComboBox& box, const QString& text) {
    // Filling only offers names: no rule of the box runs, and nothing in the list becomes current.
    const QSignalBlocker quiet(&box);
    box.clear();
    box.setEditText(text);
    if (!gPlanner || !gPlanner->PlanDatabase)
        rt::Raise(rt::errObjectNotSet);
    box.addItems(PlanLists::EmployerNames(*gPlanner->PlanDatabase));
    box.setCurrentIndex(-1);
    box.setEditText(text);
}

} // namespace ui

#pragma once

#include <QString>

class QComboBox;
namespace rt {
class RuntimeError;
}

namespace ui {

// The plan dialogs' own error box: "Error", the number, "- " and the description, titled "Error".
void ShowPlanDialogError(const rt::RuntimeError& e);

// Fills the box's list with the stored employer names (PlanLists::EmployerNames) and shows text in the
// box. Filling selects no name and runs none of the box's rules. Raises what the reading raises.
void AddEmployerNames(QComboBox& box, const QString& text);

} // namespace ui

#pragma once

#include <QString>

class QComboBox;
namespace rt {
class RuntimeError;
}

namespace ui {

// The plan dialogs' own error box: "Error", the number, "- " and the description, titled "Error".
void ShowPlanDialogError(const rt::RuntimeError& e);

// Appends every distinct employer name stored in the plan table to the box's list, in the order the
// database gives them, then shows text in the box. Raises what the query raises.
void AddEmployerNames(QComboBox& box, const QString& text);

} // namespace ui

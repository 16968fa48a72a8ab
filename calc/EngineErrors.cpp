#include "calc/EngineErrors.h"

#include "runtime/ui/MessageBox.h"

namespace calc {

void ShowErrorBox(const QString& prompt, const rt::RuntimeError& e) {
    rt::ui::MsgBox(prompt, rt::ui::Buttons::OKOnly, rt::ui::Icon::Critical, QString::number(e.Number()));
}

void ShowPropertyError(const QString& member, const rt::RuntimeError& e) {
    ShowErrorBox(
        QStringLiteral("Error occurred at property ") + member + QStringLiteral("- ") + e.Description(), e);
}

} // namespace calc

#include "ui/main/PlanDialogShared.h"

#include "model/clsTVN.h"
#include "runtime/db/Database.h"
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
    auto rs = gPlanner->PlanDatabase->OpenRecordset(QStringLiteral("SELECT DISTINCT CuName FROM tblCustomer"),
                                                    rt::db::RecordsetType::ForwardOnly);
    while (!rs->AtEOF()) {
        const auto& name = rs->Fields(QStringLiteral("cuName"));
        if (!name.IsNull())
            box.addItem(name.AsString());
        rs->MoveNext();
    }
    rs->Close();
    box.setCurrentIndex(-1);
    box.setEditText(text);
}

} // namespace ui

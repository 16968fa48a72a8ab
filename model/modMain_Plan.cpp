#include "model/modMain_Plan.h"

#include "core/Globals.h"
#include "core/modMain_Database.h"
#include "model/SavePlanNameDialogPort.h"
#include "model/clsCustomer.h"
#include "model/clsTVN.h"
#include "runtime/app/AppInfo.h"
#include "runtime/ui/MessageBox.h"

namespace modMain {

void CreatePlanObject() {
    for (;;) {
        // The old object closes its connection before the new one opens and fixes the database.
        gPlanner.reset();
        gPlanner = std::make_unique<clsTVN>(clsTVN::OnFailure::Refuse);
        gNextPlanWindowNumber = 2;
        // The file refused at any step since the start-up's check (swapped, moved, put out of reach): after
        // the refusal's box, the location dialog, as for every refusal at start-up, and the whole object
        // made again on the file chosen; cancelled, the program ends rather than showing a main window
        // with no plan database.
        if (gPlanner->Built())
            return;
        if (!AskForLocation()) {
            rt::EndProgram();
            return;
        }
        // The file chosen is checked and brought up to this release as the start-up's is; an older file
        // would refuse every save.
        if (!CheckDatabase())
            return;
    }
}

PlanCloseAnswer AskToSaveOpenPlan() {
    using rt::ui::Answer;
    if (gPlanSaved || !gPlanner || !gPlanner->HasCustomer() || gPlanner->Customer().ID() == 0)
        return PlanCloseAnswer::NothingToSave;
    const Answer answer =
        rt::ui::MsgBox(QStringLiteral("Save Changes to Company Car Plan?"), rt::ui::Buttons::YesNoCancel,
                       rt::ui::Icon::Question, QStringLiteral("Save Changes"));
    if (answer == Answer::No) {
        gPlanSaved = true;
        return PlanCloseAnswer::Discarded;
    }
    if (answer != Answer::Yes)
        return PlanCloseAnswer::Kept;
    // Without the name dialog, or with it closed unsaved, the edits stay where they are.
    SavePlanNameDialogPort* dialog = SavePlanNameDialog();
    if (!dialog)
        return PlanCloseAnswer::Kept;
    dialog->SetCaption(QStringLiteral("Save"));
    const bool saved = dialog->ShowModal();
    if (!saved && !gPlanSaved)
        return PlanCloseAnswer::Kept;
    gPlanSaved = true;
    return PlanCloseAnswer::Saved;
}

} // namespace modMain

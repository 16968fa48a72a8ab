#include "ui/main/frmDeleteplan.h"

#include "model/PlanDeletion.h"
#include "model/clsCustomer.h"
#include "model/clsTVN.h"
#include "runtime/db/Database.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/ui/MessageBox.h"
#include "ui/common/Twips.h"
#include "ui/main/PlanDialogShared.h"
#include "ui/main/PlanListView.h"

#include <QPushButton>

using namespace rt::ui;

namespace {

using ui::Px;

rt::db::Database& PlanDatabase() {
    if (!gPlanner || !gPlanner->PlanDatabase)
        rt::Raise(rt::errObjectNotSet);
    return *gPlanner->PlanDatabase;
}

} // namespace

frmDeleteplan::frmDeleteplan(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmDeleteplan"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Delete Plan"));
    resize(Px(7590), Px(2835));

    lvwOpen = new PlanListView(this);
    lvwOpen->setGeometry(0, 0, Px(7575), Px(2055));
    cmdOK = new QPushButton(QStringLiteral("Delete"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(Px(2400), Px(2280), Px(1215), Px(315));
    cmdCancel = new QPushButton(QStringLiteral("Close"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(Px(3720), Px(2280), Px(1215), Px(315));

    connect(cmdOK, &QPushButton::clicked, this, &frmDeleteplan::SelectionMade);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::close);
    connect(lvwOpen, &PlanListView::DblClick, this, &frmDeleteplan::SelectionMade);
    connect(lvwOpen, &PlanListView::ColumnClick, lvwOpen, &PlanListView::SortByColumnClick);

    RefreshPlanList();
}

void frmDeleteplan::RefreshPlanList() {
    LoadPlanList();
}

void frmDeleteplan::LoadPlanList() {
    lvwOpen->SetSortOrder(1);
    lvwOpen->FillPlanList(PlanLists::Order::CreatedNewestFirst, PlanListImage(QStringLiteral("OrvIcon")));
}

void frmDeleteplan::SelectionMade() {
    const int row = lvwOpen->SelectedRow();
    if (lvwOpen->Count() == 0 || row < 0)
        return;
    const QString key = lvwOpen->Key(row);
    if (key.isEmpty())
        return;
    try {
        const int32_t planId = PlanListView::PlanIdOfKey(key);
        const int32_t openId = gPlanner ? gPlanner->Customer().ID() : 0;
        if (planId == openId) {
            MsgBox(QStringLiteral("You cannot delete this record while it is open !"), Buttons::OKOnly,
                   Icon::Exclamation, QStringLiteral("Delete"));
            return;
        }
        const std::optional<QString> reference = PlanDeletion::PlanReference(PlanDatabase(), planId);
        if (!reference)
            return; // deleted meanwhile by another user
        if (MsgBox(QStringLiteral("Are you sure you want to delete plan reference ") + *reference +
                       QStringLiteral(" ?"),
                   Buttons::YesNo, Icon::Question, QStringLiteral("Confirm record Delete"), 2) != Answer::Yes)
            return;
        PlanDeletion::DeletePlan(PlanDatabase(), planId);
    } catch (const rt::RuntimeError& e) {
        ui::ShowPlanDialogError(e);
    }
    LoadPlanList();
}

#include "ui/main/frmOpenFiles.h"

#include "core/ErrorLocation.h"
#include "core/Globals.h"
#include "core/modMain.h"
#include "runtime/db/Database.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/ui/MessageBox.h"
#include "ui/common/Twips.h"
#include "ui/main/PlanListView.h"
#include "ui/main/PlanTabStrip.h"

#include <QLabel>
#include <QTabBar>

namespace {

using ui::Px;

} // namespace

frmOpenFiles::frmOpenFiles(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmOpenFiles"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Torvane"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(Px(8100), Px(4650));

    Picture1 = ui::MakePlanBanner(this, QRect(Px(120), 0, Px(7905), Px(1380)));
    tabs_ = ui::MakePlanTabStrip(this, QRect(Px(120), Px(1395), Px(7875), Px(3165)));

    lvwOpen = new PlanListView(this);
    lvwOpen->setGeometry(Px(240), Px(1920), Px(7575), Px(2055));

    connect(tabs_, &QTabBar::currentChanged, this, [this] { ShowSelectedTab(); });
    connect(lvwOpen, &PlanListView::ColumnClick, this, &frmOpenFiles::lvwOpen_ColumnClick);
    connect(lvwOpen, &PlanListView::DblClick, this, &frmOpenFiles::SelectionMade);

    ShowSelectedTab();
    ShowNewPlanTab();
    // The keyboard starts in the list, so Enter chooses straight away.
    lvwOpen->setFocus();
}

void frmOpenFiles::SelectTab(int index) {
    tabs_->setCurrentIndex(index - 1);
}

void frmOpenFiles::ShowSelectedTab() {
    ui::ShowSelectedTab(*tabs_, {[this] { ShowNewPlanTab(); }, [this] { ShowExistingPlans(); },
                                 [this] { ShowRecentPlans(); }});
}

void frmOpenFiles::ShowNewPlanTab() {
    try {
        lvwOpen->Clear();
        lvwOpen->SetView(PlanListView::View::LargeIcon);
        setWindowTitle(QStringLiteral("New Company Car Plan"));
        lvwOpen->AppendItem(QString(), QStringLiteral("New Plan"), PlanListImage(QStringLiteral("ICON2014")));
    } catch (const rt::RuntimeError&) {
        rt::ui::MsgBox(QStringLiteral("Unknown error on open dialog box"), rt::ui::Buttons::OKOnly,
                       rt::ui::Icon::None, QStringLiteral("Torvane"));
    }
}

void frmOpenFiles::ShowExistingPlans() {
    setWindowTitle(QStringLiteral("Open Saved Company Car Plan"));
    lvwOpen->SetSortOrder(0);
    listedFrom_ = gDatabasePath;
    lvwOpen->FillPlanList(PlanLists::Order::CreatedOldestFirst, PlanListImage(QStringLiteral("OrvIcon")));
}

void frmOpenFiles::ShowRecentPlans() {
    setWindowTitle(QStringLiteral("Open Most Recent Company Car Plan"));
    lvwOpen->SetSorted(false);
    listedFrom_ = gDatabasePath;
    lvwOpen->FillPlanList(PlanLists::Order::ModifiedOldestFirst, PlanListImage(QStringLiteral("OrvIcon")));
}

void frmOpenFiles::lvwOpen_ColumnClick(int column) {
    try {
        if (column >= 1 && column <= 3)
            lvwOpen->SortByColumnClick(column);
        else if (column == 4)
            ShowRecentPlans();
        else if (column == 5)
            ShowExistingPlans();
    } catch (const rt::RuntimeError& e) {
        modMain::ReportError(e, ErrorLocation::OpenFilesColumnClick);
    }
}

void frmOpenFiles::SelectionMade() {
    if (lvwOpen->Count() == 0)
        return;
    try {
        const int row = lvwOpen->SelectedRow();
        if (row < 0)
            rt::Raise(rt::errObjectNotSet);
        const QString key = lvwOpen->Key(row);
        // A plan listed from another database is never opened from this one: the list is made again.
        if (!key.isEmpty() && !rt::db::Database::SameFile(listedFrom_, gDatabasePath)) {
            ShowSelectedTab();
            return;
        }
        if (!key.isEmpty()) {
            ui::OpenSavedPlan(*this, PlanListView::PlanIdOfKey(key), [this] { ShowSelectedTab(); });
            return;
        }
        // The allowance rate is set on the new plan's object, never on the plan a Cancel keeps.
        ui::StartNewPlan(*this);
    } catch (const rt::RuntimeError& e) {
        modMain::ReportError(e, ErrorLocation::OpenFilesSelectionMade);
    }
}

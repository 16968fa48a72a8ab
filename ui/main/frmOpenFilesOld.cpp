#include "ui/main/frmOpenFilesOld.h"

#include "runtime/error/RuntimeError.h"
#include "ui/common/Twips.h"
#include "ui/main/PlanDialogShared.h"
#include "ui/main/PlanListView.h"
#include "ui/main/PlanTabStrip.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>

using ui::Px;

frmOpenFilesOld::frmOpenFilesOld(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmOpenFilesOld"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("New Plan"));
    setWindowFlags(Qt::Dialog | Qt::Tool | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(Px(7185), Px(6000));

    Picture1 = ui::MakePlanBanner(this, QRect(Px(720), Px(90), Px(5775), Px(1455)));
    Picture1->setFocusPolicy(Qt::TabFocus);
    Picture1->installEventFilter(this);
    tabs_ = ui::MakePlanTabStrip(this, QRect(Px(60), Px(1650), Px(7005), Px(3945)));
    lvwOpen = new PlanListView(this);
    lvwOpen->setGeometry(Px(240), Px(2220), Px(6585), Px(2505));
    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(Px(4410), Px(4770), Px(1275), Px(315));
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setGeometry(Px(4410), Px(5130), Px(1275), Px(315));

    connect(tabs_, &QTabBar::tabBarClicked, this, [this](int index) {
        tabs_->setCurrentIndex(index);
        ShowSelectedTab();
    });
    connect(lvwOpen, &PlanListView::DblClick, this, &frmOpenFilesOld::SelectionMade);
    connect(cmdOK, &QPushButton::clicked, this, &frmOpenFilesOld::SelectionMade);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::close);

    ShowSelectedTab();
}

bool frmOpenFilesOld::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Picture1 &&
        (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::FocusIn))
        ShowSelectedTab();
    return QDialog::eventFilter(watched, event);
}

void frmOpenFilesOld::mousePressEvent(QMouseEvent* event) {
    tabs_->setFocus();
    QDialog::mousePressEvent(event);
}

void frmOpenFilesOld::ShowSelectedTab() {
    ui::ShowSelectedTab(*tabs_, {[this] { ShowNewPlanTab(); }, [this] { ShowExistingPlans(); },
                                 [this] { ShowRecentPlans(); }});
}

void frmOpenFilesOld::ShowNewPlanTab() {
    setWindowTitle(QStringLiteral("New Company Car Plan"));
    lvwOpen->Clear();
    lvwOpen->SetView(PlanListView::View::LargeIcon);
}

void frmOpenFilesOld::ShowExistingPlans() {
    setWindowTitle(QStringLiteral("Open Saved Company Car Plan"));
    lvwOpen->SetSortOrder(1);
    lvwOpen->FillPlanList(PlanLists::Order::CreatedNewestFirst, PlanListImage(QString()));
}

void frmOpenFilesOld::ShowRecentPlans() {
    setWindowTitle(QStringLiteral("Open Most Recent Company Car Plan"));
    lvwOpen->SetSorted(false);
    lvwOpen->FillPlanList(PlanLists::Order::ModifiedNewestFirst, PlanListImage(QString()));
}

void frmOpenFilesOld::SelectionMade() {
    const int row = lvwOpen->SelectedRow();
    if (row < 0)
        return;
    try {
        const QString key = lvwOpen->Key(row);
        if (!key.isEmpty())
            ui::OpenSavedPlan(*this, PlanListView::PlanIdOfKey(key), [this] { ShowSelectedTab(); });
        else
            ui::StartNewPlan(*this);
    } catch (const rt::RuntimeError& e) {
        ui::ShowPlanDialogError(e);
    }
}

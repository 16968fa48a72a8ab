#include "ui/main/PlanListView.h"

#include "model/clsTVN.h"
#include "runtime/db/Database.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/ui/MessageBox.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QStackedLayout>
#include <QStandardItemModel>
#include <QTreeView>

namespace {

constexpr int KeyRole = Qt::UserRole + 1;
constexpr int SortRole = Qt::UserRole + 2;
constexpr int kColumnWidth = 96; // one inch (1440 twips)

// The engine's lock errors: the table held exclusively, and the whole file held by another user.
bool IsLockError(int number) {
    return number == 3261 || number == rt::db::errDbLocked;
}

} // namespace

PlanListView::PlanListView(QWidget* parent)
    : QWidget(parent), model_(new QStandardItemModel(0, columnCount, this)), report_(new QTreeView(this)),
      icons_(new QListView(this)), stack_(new QStackedLayout(this)) {
    setObjectName(QStringLiteral("lvwOpen"));
    model_->setHorizontalHeaderLabels({QStringLiteral("Reference"), QStringLiteral("Employer"),
                                       QStringLiteral("Employee"), QStringLiteral("Modified"),
                                       QStringLiteral("Created")});
    model_->setSortRole(SortRole);

    report_->setModel(model_);
    report_->setRootIsDecorated(false);
    report_->setUniformRowHeights(true);
    report_->setSortingEnabled(false);
    report_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    report_->setSelectionBehavior(QAbstractItemView::SelectRows);
    report_->setSelectionMode(QAbstractItemView::SingleSelection);
    report_->header()->setStretchLastSection(false);
    report_->header()->setSectionsClickable(true);
    report_->header()->setSectionsMovable(false);
    for (int c = 0; c < columnCount; ++c)
        report_->setColumnWidth(c, kColumnWidth);

    icons_->setModel(model_);
    icons_->setSelectionModel(report_->selectionModel());
    icons_->setViewMode(QListView::IconMode);
    icons_->setIconSize(QSize(32, 32));
    icons_->setMovement(QListView::Static);
    icons_->setResizeMode(QListView::Adjust);
    icons_->setWordWrap(true);
    icons_->setGridSize(QSize(80, 64));
    icons_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    icons_->setSelectionMode(QAbstractItemView::SingleSelection);

    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(report_);
    stack_->addWidget(icons_);

    connect(report_->header(), &QHeaderView::sectionClicked, this,
            [this](int section) { emit ColumnClick(section + 1); });
    connect(report_, &QAbstractItemView::doubleClicked, this, [this] { emit DblClick(); });
    connect(icons_, &QAbstractItemView::doubleClicked, this, [this] { emit DblClick(); });
    // A keyboard user chooses as a double-click does.
    report_->installEventFilter(this);
    icons_->installEventFilter(this);
}

bool PlanListView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space)
        return false;
    if (SelectedRow() < 0) {
        // Tabbing into the list makes its first item current without selecting it: Enter takes that item.
        const QModelIndex current = report_->selectionModel()->currentIndex();
        if (!current.isValid())
            return false;
        SelectRow(current.row());
    }
    emit DblClick();
    return true;
}

void PlanListView::Clear() {
    model_->removeRows(0, model_->rowCount());
}

void PlanListView::SetView(View view) {
    view_ = view;
    stack_->setCurrentWidget(view == View::Report ? static_cast<QWidget*>(report_) : icons_);
    setFocusProxy(stack_->currentWidget());
}

int PlanListView::InsertItem(const QString& key, const QString& text, const QIcon& icon,
                             const QStringList& subItems, const QStringList& sortValues) {
    QList<QStandardItem*> cells;
    for (int c = 0; c < columnCount; ++c) {
        auto* cell = new QStandardItem;
        const int n = c - 1;
        if (c > 0 && n < subItems.size()) {
            cell->setText(subItems[n]);
            cell->setData(n < sortValues.size() ? sortValues[n] : subItems[n].toCaseFolded(), SortRole);
        } else {
            cell->setData(QString(), SortRole);
        }
        cells << cell;
    }
    cells[0]->setText(text);
    cells[0]->setIcon(icon);
    cells[0]->setData(key, KeyRole);
    cells[0]->setData(text.toCaseFolded(), SortRole);
    model_->insertRow(0, cells);
    QPersistentModelIndex placed(model_->index(0, 0));
    ApplySort();
    return placed.row();
}

void PlanListView::AppendItem(const QString& key, const QString& text, const QIcon& icon) {
    const int row = InsertItem(key, text, icon);
    if (!sorted_)
        model_->insertRow(model_->rowCount(), model_->takeRow(row));
}

int PlanListView::Count() const {
    return model_->rowCount();
}

QString PlanListView::Key(int row) const {
    return model_->index(row, 0).data(KeyRole).toString();
}

QString PlanListView::Text(int row) const {
    return model_->index(row, 0).data().toString();
}

QString PlanListView::SubItem(int row, int n) const {
    return model_->index(row, n).data().toString();
}

QIcon PlanListView::Icon(int row) const {
    return model_->index(row, 0).data(Qt::DecorationRole).value<QIcon>();
}

int PlanListView::SelectedRow() const {
    // The icon view selects the item's first cell alone, the report view the whole row.
    const QModelIndexList cells = report_->selectionModel()->selectedIndexes();
    return cells.isEmpty() ? -1 : cells.first().row();
}

void PlanListView::SelectRow(int row) {
    report_->selectionModel()->clearSelection();
    if (row < 0 || row >= Count())
        return;
    report_->selectionModel()->select(model_->index(row, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    report_->selectionModel()->setCurrentIndex(model_->index(row, 0), QItemSelectionModel::NoUpdate);
}

void PlanListView::SetSorted(bool on) {
    sorted_ = on;
    ApplySort();
}

void PlanListView::SetSortKey(int column) {
    sortKey_ = column;
    ApplySort();
}

void PlanListView::SetSortOrder(int order) {
    sortOrder_ = order;
    ApplySort();
}

void PlanListView::SortByColumnClick(int i) {
    if (i - 1 == sortKey_)
        sortOrder_ = sortOrder_ == 0 ? 1 : 0;
    else
        sortOrder_ = 0;
    sortKey_ = i - 1;
    sorted_ = true;
    ApplySort();
}

void PlanListView::ApplySort() {
    report_->header()->setSortIndicatorShown(sorted_);
    if (!sorted_ || sortKey_ < 0 || sortKey_ >= columnCount)
        return;
    const Qt::SortOrder order = sortOrder_ == 0 ? Qt::AscendingOrder : Qt::DescendingOrder;
    report_->header()->setSortIndicator(sortKey_, order);
    model_->sort(sortKey_, order);
}

void PlanListView::FillPlanList(PlanLists::Order order, const QIcon& icon) {
    Clear();
    SetView(View::Report);
    try {
        if (!gPlanner || !gPlanner->PlanDatabase)
            rt::Raise(rt::errObjectNotSet);
        PlanLists::ForEachPlan(*gPlanner->PlanDatabase, order, [&](const PlanLists::PlanRow& plan) {
            QStringList shown{plan.employer, plan.employee}, sortBy;
            for (const QString& name : shown)
                sortBy << name.toCaseFolded();
            for (const auto& date : {plan.modified, plan.created}) {
                shown << (date ? rt::db::Field::TextOf(*date) : QString());
                sortBy << (date ? date->toString(Qt::ISODate) : QString());
            }
            InsertItem(QStringLiteral("!") + QString::number(plan.id), plan.reference, icon, shown, sortBy);
        });
    } catch (const rt::RuntimeError& e) {
        ShowFillError(e);
    }
}

int32_t PlanListView::PlanIdOfKey(const QString& key) {
    bool ok = false;
    const int32_t id = key.mid(1).toInt(&ok);
    if (!ok)
        rt::Raise(rt::errTypeMismatch);
    return id;
}

void PlanListView::ShowFillError(const rt::RuntimeError& e) {
    using namespace rt::ui;
    if (IsLockError(e.Number())) {
        MsgBox(QStringLiteral(
                   "The Database is exclusively opened, \nplease close the database and try again ! "),
               Buttons::OKOnly, Icon::Exclamation, QStringLiteral("Database error - 3261"));
        return;
    }
    MsgBox(QStringLiteral("Please quote the following error") + QString::number(e.Number()) +
               QStringLiteral("\n") + e.Description(),
           Buttons::OKOnly, Icon::None, QStringLiteral("Torvane"));
}

QIcon PlanListImage(const QString& key) {
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    if (key.isEmpty())
        return QIcon(pixmap);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // A sheet of paper with a folded corner, and a mark for the kind of item.
    const QColor paper(250, 250, 250), edge(70, 90, 120);
    QPolygonF sheet({{6, 2}, {21, 2}, {27, 8}, {27, 30}, {6, 30}});
    p.setPen(QPen(edge, 1.2));
    p.setBrush(paper);
    p.drawPolygon(sheet);
    p.drawLine(QPointF(21, 2), QPointF(21, 8));
    p.drawLine(QPointF(21, 8), QPointF(27, 8));
    const QColor mark = key == QLatin1String("OrvIcon") ? QColor(30, 90, 170) : QColor(40, 150, 60);
    p.setPen(Qt::NoPen);
    p.setBrush(mark);
    if (key == QLatin1String("OrvIcon")) {
        for (int line = 0; line < 4; ++line)
            p.drawRect(QRectF(10, 12 + line * 4, line == 3 ? 9 : 13, 2));
    } else {
        p.drawEllipse(QPointF(17, 19), 7, 7);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(16, 14, 2, 10));
        p.drawRect(QRectF(12, 18, 10, 2));
    }
    return QIcon(pixmap);
}

QPixmap PlanDialogBanner(const QSize& size) {
    QPixmap pixmap(size);
    QPainter p(&pixmap);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, QColor(22, 58, 110));
    sky.setColorAt(1, QColor(64, 128, 190));
    p.fillRect(pixmap.rect(), sky);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::white);
    QFont title = p.font();
    title.setPointSizeF(title.pointSizeF() * 2.2);
    title.setBold(true);
    p.setFont(title);
    const int margin = size.height() / 6;
    p.drawText(QRect(margin, margin, size.width() - 2 * margin, size.height() / 2),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Torvane"));
    QFont sub = p.font();
    sub.setPointSizeF(sub.pointSizeF() / 2.2);
    sub.setBold(false);
    p.setFont(sub);
    p.drawText(QRect(margin, size.height() / 2 + margin / 2, size.width() - 2 * margin, size.height() / 3),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Company car and cash alternative planning"));
    return pixmap;
}

#include "ui/main/PlanListView.h"

#include "model/clsTVN.h"
#include "runtime/db/Database.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/ui/MessageBox.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QStackedLayout>
#include <QTreeView>

#include <algorithm>
#include <array>
#include <functional>
#include <numeric>
#include <optional>
#include <vector>

namespace {

constexpr int KeyRole = Qt::UserRole + 1;
constexpr int SortRole = Qt::UserRole + 2;
constexpr int kColumnWidth = 96; // one inch (1440 twips)
const QStringList kHeaders{QStringLiteral("Reference"), QStringLiteral("Employer"),
                           QStringLiteral("Employee"), QStringLiteral("Modified"), QStringLiteral("Created")};

// The engine's lock errors: the table held exclusively, and the whole file held by another user.
bool IsLockError(int number) {
    return number == 3261 || number == rt::db::errDbLocked;
}

} // namespace

// The items as plain rows: a shared database may hold a hundred thousand plans, and an item per cell
// would make the list slow to fill and slower still to tear down when the dialog closes.
class PlanListModel : public QAbstractTableModel {
public:
    struct Item {
        QString key;
        QIcon icon;
        std::array<QString, PlanListView::columnCount> text, sortBy;
    };

    using QAbstractTableModel::QAbstractTableModel;

    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : static_cast<int>(items_.size());
    }
    int columnCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() ? 0 : PlanListView::columnCount;
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount())
            return {};
        const Item& item = items_[static_cast<size_t>(index.row())];
        const int c = index.column();
        switch (role) {
        case Qt::DisplayRole:
            return item.text[static_cast<size_t>(c)];
        case Qt::DecorationRole:
            return c == 0 ? QVariant(item.icon) : QVariant();
        case KeyRole:
            return c == 0 ? QVariant(item.key) : QVariant();
        case SortRole:
            return item.sortBy[static_cast<size_t>(c)];
        default:
            return {};
        }
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
            section < kHeaders.size())
            return kHeaders[section];
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    const Item& At(int row) const { return items_[static_cast<size_t>(row)]; }

    void Clear() { Replace({}); }
    void Replace(std::vector<Item> items) {
        beginResetModel();
        items_ = std::move(items);
        endResetModel();
    }
    void Insert(int row, Item item) {
        beginInsertRows({}, row, row);
        items_.insert(items_.begin() + row, std::move(item));
        endInsertRows();
    }
    void Move(int from, int to) {
        if (from == to || !beginMoveRows({}, from, from, {}, to > from ? to + 1 : to))
            return;
        Item item = std::move(items_[static_cast<size_t>(from)]);
        items_.erase(items_.begin() + from);
        items_.insert(items_.begin() + to, std::move(item));
        endMoveRows();
    }

    // Where an item goes in the order: before its equals, as a stable sort of it placed first leaves it.
    int SortedPlace(const Item& item, int column, bool descending) const {
        const auto before = Less(column, descending);
        return static_cast<int>(std::lower_bound(items_.begin(), items_.end(), item, before) -
                                items_.begin());
    }
    // A stable sort, so that equal items keep their order; the selection follows its items.
    void Sort(int column, bool descending) {
        std::vector<int> order(items_.size());
        std::iota(order.begin(), order.end(), 0);
        const auto before = Less(column, descending);
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return before(items_[size_t(a)], items_[size_t(b)]); });
        if (std::is_sorted(order.begin(), order.end()))
            return;
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        std::vector<int> placeOf(order.size());
        std::vector<Item> sorted;
        sorted.reserve(items_.size());
        for (size_t to = 0; to < order.size(); ++to) {
            placeOf[size_t(order[to])] = int(to);
            sorted.push_back(std::move(items_[size_t(order[to])]));
        }
        items_ = std::move(sorted);
        const QModelIndexList from = persistentIndexList();
        QModelIndexList to;
        to.reserve(from.size());
        for (const QModelIndex& index : from)
            to << createIndex(placeOf[size_t(index.row())], index.column());
        changePersistentIndexList(from, to);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }

private:
    static std::function<bool(const Item&, const Item&)> Less(int column, bool descending) {
        const auto c = static_cast<size_t>(column);
        if (descending)
            return [c](const Item& a, const Item& b) { return b.sortBy[c] < a.sortBy[c]; };
        return [c](const Item& a, const Item& b) { return a.sortBy[c] < b.sortBy[c]; };
    }

    std::vector<Item> items_;
};

PlanListView::PlanListView(QWidget* parent)
    : QWidget(parent), model_(new PlanListModel(this)), report_(new QTreeView(this)),
      icons_(new QListView(this)), stack_(new QStackedLayout(this)) {
    setObjectName(QStringLiteral("lvwOpen"));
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
    model_->Clear();
}

void PlanListView::SetView(View view) {
    view_ = view;
    stack_->setCurrentWidget(view == View::Report ? static_cast<QWidget*>(report_) : icons_);
    setFocusProxy(stack_->currentWidget());
}

namespace {

PlanListModel::Item MakeItem(const QString& key, const QString& text, const QIcon& icon,
                             const QStringList& subItems, const QStringList& sortValues) {
    PlanListModel::Item item;
    item.key = key;
    item.icon = icon;
    item.text[0] = text;
    item.sortBy[0] = text.toCaseFolded();
    for (int c = 1; c < PlanListView::columnCount; ++c) {
        const int n = c - 1;
        if (n < subItems.size()) {
            item.text[size_t(c)] = subItems[n];
            item.sortBy[size_t(c)] = n < sortValues.size() ? sortValues[n] : subItems[n].toCaseFolded();
        }
    }
    return item;
}

} // namespace

int PlanListView::InsertItem(const QString& key, const QString& text, const QIcon& icon,
                             const QStringList& subItems, const QStringList& sortValues) {
    PlanListModel::Item item = MakeItem(key, text, icon, subItems, sortValues);
    ApplySort();
    const int row = SortApplies() ? model_->SortedPlace(item, sortKey_, sortOrder_ != 0) : 0;
    model_->Insert(row, std::move(item));
    return row;
}

void PlanListView::AppendItem(const QString& key, const QString& text, const QIcon& icon) {
    const int row = InsertItem(key, text, icon);
    if (!sorted_)
        model_->Move(row, model_->rowCount() - 1);
}

int PlanListView::Count() const {
    return model_->rowCount();
}

QString PlanListView::Key(int row) const {
    return row >= 0 && row < Count() ? model_->At(row).key : QString();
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

bool PlanListView::SortApplies() const {
    return sorted_ && sortKey_ >= 0 && sortKey_ < columnCount;
}

void PlanListView::ApplySort() {
    report_->header()->setSortIndicatorShown(sorted_);
    if (!SortApplies())
        return;
    report_->header()->setSortIndicator(sortKey_, sortOrder_ == 0 ? Qt::AscendingOrder : Qt::DescendingOrder);
    model_->Sort(sortKey_, sortOrder_ != 0);
}

void PlanListView::FillPlanList(PlanLists::Order order, const QIcon& icon) {
    Clear();
    SetView(View::Report);
    // Filled whole, then shown once: each plan was inserted at the top, so the last of the order leads.
    std::vector<PlanListModel::Item> items;
    std::optional<rt::RuntimeError> failure;
    try {
        // No plan database open: its failure to open was told then, and the list has nothing to show.
        if (gPlanner && !gPlanner->PlanDatabase) {
            model_->Replace({});
            return;
        }
        if (!gPlanner)
            rt::Raise(rt::errObjectNotSet);
        PlanLists::ForEachPlan(*gPlanner->PlanDatabase, order, [&](const PlanLists::PlanRow& plan) {
            QStringList shown{plan.employer, plan.employee}, sortBy;
            for (const QString& name : shown)
                sortBy << name.toCaseFolded();
            for (const auto& date : {plan.modified, plan.created}) {
                shown << (date ? rt::db::Field::TextOf(*date) : QString());
                sortBy << (date ? date->toString(Qt::ISODate) : QString());
            }
            items.push_back(MakeItem(QStringLiteral("!") + QString::number(plan.id), plan.reference, icon,
                                     shown, sortBy));
        });
    } catch (const rt::RuntimeError& e) {
        failure = e;
    }
    std::reverse(items.begin(), items.end());
    model_->Replace(std::move(items));
    ApplySort();
    if (failure)
        ShowFillError(*failure);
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

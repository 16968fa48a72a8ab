#include "tests/ui/PlanDialogsFixture.h"

#include "core/Globals.h"
#include "tests/ui/Screenshot.h"
#include "ui/main/PlanListView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QListView>
#include <QTabBar>
#include <QTest>
#include <QTreeView>

namespace uitest {

void FakeEntryWindow::GetMainData() {
    loadingDuringGetMainData = gNewPlanLoading;
    calls << QStringLiteral("GetMainData");
}

void PlanDialogsFixture::SetUp() {
    PlanFixture::SetUp();
    NewPlanner();
    boxes.Calls.clear();
    ui::SetPlanEntryWindowPort(&entryWindow);
    ui::SetNewPlanConfirmationPort(&confirmation);
}

void PlanDialogsFixture::TearDown() {
    // Windows that closed themselves go before the plan object does.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ui::SetNewPlanConfirmationPort(nullptr);
    ui::SetPlanEntryWindowPort(nullptr);
    gNewPlanLoading = false;
    PlanFixture::TearDown();
}

int PlanDialogsFixture::AddPlan(const QVariant& ref, const QVariant& employer, const QVariant& employee,
                                const QVariant& created, const QVariant& modified) {
    auto db = Db();
    // The header columns a save always writes get their defaults.
    db->Execute(
        QStringLiteral("INSERT INTO tblCustomer (CuRef, CuName, EmName, CuCreated, CuModified, "
                       "cuVatRegistered, CuDisability, CuCorpTax, cuDepreciationRate, CuReducingBalance, "
                       "CuStraightLine, EmIncomeTax) VALUES (?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 1, 0)"),
        {ref, employer, employee, created, modified});
    auto rs = db->OpenRecordset(QStringLiteral("SELECT MAX(CuID) AS id FROM tblCustomer"));
    return rs->Fields(QStringLiteral("id")).AsLong();
}

int PlanDialogsFixture::CountRows(const QString& table, int planId) {
    auto rs = Db()->OpenRecordset(QStringLiteral("SELECT COUNT(*) AS n FROM ") + table +
                                      QStringLiteral(" WHERE CuID = ?"),
                                  rt::db::RecordsetType::Snapshot, {planId});
    return rs->Fields(QStringLiteral("n")).AsLong();
}

QStringList PlanDialogsFixture::References(const PlanListView& list) {
    QStringList out;
    for (int row = 0; row < list.Count(); ++row)
        out << list.Text(row);
    return out;
}

void PlanDialogsFixture::ClickTab(QTabBar& tabs, int index) {
    QTest::mouseClick(&tabs, Qt::LeftButton, Qt::NoModifier, tabs.tabRect(index - 1).center());
}

void PlanDialogsFixture::ClickHeader(PlanListView& list, int column) {
    QHeaderView* header = list.ReportView()->header();
    const int x = header->sectionViewportPosition(column - 1) + header->sectionSize(column - 1) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x, header->height() / 2));
}

namespace {

QAbstractItemView& ShownView(PlanListView& list) {
    if (list.CurrentView() == PlanListView::View::Report)
        return *list.ReportView();
    return *list.IconView();
}

QPoint RowCentre(PlanListView& list, int row) {
    QAbstractItemView& view = ShownView(list);
    QCoreApplication::processEvents(); // the icon view lays its items out late
    return view.visualRect(view.model()->index(row, 0)).center();
}

} // namespace

void PlanDialogsFixture::DoubleClickRow(PlanListView& list, int row) {
    QAbstractItemView& view = ShownView(list);
    const QPoint at = RowCentre(list, row);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

void PlanDialogsFixture::ClickRow(PlanListView& list, int row) {
    QTest::mouseClick(ShownView(list).viewport(), Qt::LeftButton, Qt::NoModifier, RowCentre(list, row));
}

void PlanDialogsFixture::Click(QAbstractButton& button) {
    QTest::mouseClick(&button, Qt::LeftButton);
}

void PlanDialogsFixture::Shot(QWidget& window, const QString& name) {
    test_support::Screenshot(window, name);
}

} // namespace uitest

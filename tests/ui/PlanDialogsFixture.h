#pragma once

// The plan dialogs' tests start from the model tests' plan fixture (fresh plan database, globals reset,
// recording boxes) with a plan object made, and fakes for the plan entry window and the new plan
// confirmation. Helpers act as a user: clicks on tabs, headers, items and buttons.

#include "tests/model/PlanFixture.h"
#include "ui/main/NewPlanConfirmationPort.h"
#include "ui/main/PlanEntryWindowPort.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

class PlanListView;
class QAbstractButton;
class QTabBar;
class QWidget;

namespace uitest {

struct FakeEntryWindow : ui::PlanEntryWindowPort {
    QStringList calls;
    bool loadingDuringGetMainData = false;
    void Start(int mode) override { calls << QStringLiteral("Start(%1)").arg(mode); }
    void GetMainData() override;
    void ShowTab(int tab) override { calls << QStringLiteral("ShowTab(%1)").arg(tab); }
    void Show() override { calls << QStringLiteral("Show"); }
};

struct FakeConfirmation : ui::NewPlanConfirmationPort {
    QStringList calls;
    void Start(int entry) override { calls << QStringLiteral("Start(%1)").arg(entry); }
    void ShowModal() override { calls << QStringLiteral("ShowModal"); }
};

class PlanDialogsFixture : public modeltest::PlanFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds a plan row; returns its plan ID. A date with a time keeps it.
    int AddPlan(const QVariant& ref, const QVariant& employer, const QVariant& employee, const QVariant& created,
                const QVariant& modified = QVariant());
    int CountRows(const QString& table, int planId);

    // The list's references from the top.
    static QStringList References(const PlanListView& list);
    static void ClickTab(QTabBar& tabs, int index);
    static void ClickHeader(PlanListView& list, int column); // counted from 1
    static void DoubleClickRow(PlanListView& list, int row);
    static void ClickRow(PlanListView& list, int row);
    static void Click(QAbstractButton& button);
    // Saves a picture of the window when TORVANE_SHOTS names a folder (test_support::Screenshot).
    static void Shot(QWidget& window, const QString& name);

    FakeEntryWindow entryWindow;
    FakeConfirmation confirmation;
};

} // namespace uitest

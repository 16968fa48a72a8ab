#pragma once

// The plan dialogs' tests start from the model tests' plan fixture (fresh plan database, globals reset,
// recording boxes) with a plan object made, and fakes for the plan entry window and the new plan
// confirmation. Helpers act as a user: clicks on tabs, headers, items and buttons.

#include "tests/model/PlanFixture.h"
#include "ui/main/NewPlanConfirmationPort.h"
#include "ui/main/PlanEntryWindowPort.h"

#include <QCoreApplication>
#include <QDate>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTabBar>
#include <QVariant>
#include <QWidget>

#include <optional>
#include <stdexcept>
#include <string>

class PlanListView;
class QAbstractButton;

namespace uitest {

struct FakeEntryWindow : ui::PlanEntryWindowPort {
    QStringList calls;
    bool loadingDuringGetMainData = false;
    bool Start(int mode) override {
        calls << QStringLiteral("Start(%1)").arg(mode);
        return true;
    }
    void GetMainData() override;
    void ShowTab(int tab) override { calls << QStringLiteral("ShowTab(%1)").arg(tab); }
    void Show() override { calls << QStringLiteral("Show"); }
};

// Answers Add, as the real window's Add first lets the plan in hand make way.
struct FakeConfirmation : ui::NewPlanConfirmationPort {
    QStringList calls;
    int mode = -1;
    void Start(int entry) override {
        mode = entry;
        calls << QStringLiteral("Start(%1)").arg(entry);
    }
    void ShowModal() override {
        calls << QStringLiteral("ShowModal");
        if (mode == ui::pdmAdd)
            ui::MakeWayForNewPlan();
    }
};

class PlanDialogsFixture : public modeltest::PlanFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds a plan row; returns its plan ID. A date with a time keeps it.
    int AddPlan(const QVariant& ref, const QVariant& employer, const QVariant& employee,
                const QVariant& created, const QVariant& modified = QVariant());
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

// A fixture for a dialog that deletes itself when it closes: Open makes and shows it, Closed says
// whether it has gone.
template <class Dialog> class SelfClosingDialogFixture : public PlanDialogsFixture {
protected:
    Dialog& Open() {
        dialog = new Dialog;
        dialog->show();
        return *dialog;
    }
    QTabBar& Tabs() { return *dialog->template findChild<QTabBar*>(); }
    bool Closed() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return dialog.isNull();
    }
    void TearDown() override {
        delete dialog;
        PlanDialogsFixture::TearDown();
    }
    QPointer<Dialog> dialog;
};

// The window's control of that name and type; throws when there is none.
template <class T> T& Child(QWidget& window, const char* name) {
    T* child = window.findChild<T*>(QString::fromLatin1(name));
    if (!child)
        throw std::runtime_error(std::string("no control ") + name);
    return *child;
}

} // namespace uitest

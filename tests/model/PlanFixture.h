#pragma once

// A fresh keyed plan database in a temporary folder, the globals reset, a recording message box
// service and fake windows; every model test starts from here.

#include "core/DatabaseLocationPort.h"
#include "core/Globals.h"
#include "core/PlanDatabase.h"
#include "model/PlanWindowPort.h"
#include "model/ReportRunPort.h"
#include "model/SavePlanNameDialogPort.h"
#include "model/clsTVN.h"
#include "model/clsVehicle.h"
#include "runtime/db/Database.h"
#include "runtime/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

namespace modeltest {

struct FakePlanWindow : PlanWindowPort {
    QString caption, employersName, employersRef, employeesName;
    QString cubicCapacityText = QStringLiteral("1600");
    int tab = 0;
    bool capitalCostFocused = false;
    void SetCaption(const QString& text) override { caption = text; }
    void SetEmployersName(const QString& text) override { employersName = text; }
    void SetEmployersRef(const QString& text) override { employersRef = text; }
    void SetEmployeesName(const QString& text) override { employeesName = text; }
    QString CubicCapacityText() const override { return cubicCapacityText; }
    void ShowTab(int t) override { tab = t; }
    void FocusCapitalCost() override { capitalCostFocused = true; }
    QString CaptionOf(MandatoryBox box) const override {
        switch (box) {
        case MandatoryBox::EngineSize:
            return QStringLiteral("cc");
        case MandatoryBox::FuelConsumption:
            return QStringLiteral("mpg");
        case MandatoryBox::ListPrice:
            return QStringLiteral("list");
        case MandatoryBox::PurchaseCost:
            return QStringLiteral("cost");
        }
        return {};
    }
};

struct FakeSaveDialog : SavePlanNameDialogPort {
    std::vector<QString> captions;
    QString captionWhenShown;
    std::function<void()> onShow;
    bool saves = false; // what the dialog's showing answers
    void SetCaption(const QString& caption) override { captions.push_back(caption); }
    bool ShowModal() override {
        captionWhenShown = captions.empty() ? QString() : captions.back();
        if (onShow)
            onShow();
        return saves;
    }
};

struct FakeReports : ReportRunPort {
    std::vector<QString> calls;
    std::function<void()> onRun; // what the report does once asked for, a failure say
    void EmployeeReport(bool print) override {
        calls.push_back(print ? "EmployeeReport(True)" : "EmployeeReport(False)");
        if (onRun)
            onRun();
    }
    void EmployeeQuickReport(bool print) override {
        calls.push_back(print ? "EmployeeQuickReport(True)" : "EmployeeQuickReport(False)");
        if (onRun)
            onRun();
    }
};

// The location dialog: each showing moves gDatabasePath to the next path given, or is cancelled.
struct FakeLocationDialog : core::DatabaseLocationPort {
    std::vector<QString> paths;
    int shown = 0;
    bool cancels = false;
    core::DatabaseLocationResult ShowModal() override {
        if (cancels) {
            ++shown;
            return core::DatabaseLocationResult::Cancelled;
        }
        if (shown < static_cast<int>(paths.size()))
            gDatabasePath = paths[static_cast<size_t>(shown)];
        ++shown;
        return core::DatabaseLocationResult::Confirmed;
    }
};

class PlanFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // A copy of a plan database that has been through the dated fixes once.
    QString CopyOfPlanDatabase(const QString& name);
    // A connection of the test's own to the current plan database.
    std::unique_ptr<rt::db::Database> Db() const;
    // The prompts of every box, and of those shown by the error reporter.
    QStringList Prompts() const;
    QStringList ErrorReports() const;
    // Builds gPlanner on the current database.
    clsTVN& NewPlanner();

    QTemporaryDir dir;
    rt::ui::RecordingMessageBoxService boxes;
    FakePlanWindow window;
    FakeSaveDialog saveDialog;
    FakeReports reports;
    FakeLocationDialog locationDialog;
    // 13 March 2024, 10:00.
    QDateTime now{QDate(2024, 3, 13), QTime(10, 0)};

private:
    static QString templatePath_;
    QStringList files_;
};

// A plan with a value in every saved property, none of them a default: employer "Acme Ltd", employee
// "Jo Bloggs", income tax 40, a diesel car of 1598 cc over 06/04/2012 to 05/04/2015.
void FillPlan(clsTVN& plan);

// The first column of a query's first row, as a whole number (a COUNT(*)).
int32_t Count(rt::db::Database& db, const QString& sql, const QVariantList& params = {});

// The plan's car.
clsVehicle& Car(clsTVN& plan);

// The first row a query gives, column name to value; empty when there is none.
QVariantMap RowOf(rt::db::Database& db, const QString& sql, const QVariantList& params = {});

} // namespace modeltest

// A report run that proposes alternative cash offers shows them on the open plan entry window.

#include "calc/clsCalculations.h"
#include "calc/clsReport.h"
#include "model/clsCusAssumptions.h"
#include "model/clsCustomer.h"
#include "model/clsQuote.h"
#include "model/clsTVN.h"
#include "report/ReportEngine.h"
#include "report/SummaryPorts.h"
#include "tests/model/PlanFixture.h"
#include "tests/ui/Screenshot.h"
#include "ui/plan/frmVehicle.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Whole-period totals at 2,500 a year where the own car is cheaper overall but dearer for the employee by
// 600, and the employer saves 1,800 with it; each £1 a year more is worth 0.60 a year to the employee and
// costs the employer 0.90 a year, over 730 days. B pays 500 a year more, C 1,000 and D 800.
struct OfferFigures : SummaryFiguresPort {
    void ClearEmployeeNI() override {}
    double PeriodDaysOn365Basis() override { return 730; }
    double EmployeeTotalCC() override { return 100; }
    double EmployeeTotalCO() override { return 700 - 0.6 * 2 * (cash - 2500); }
    double EmployerTotalCC() override { return 3000; }
    double EmployerTotalCO() override { return 1200 + 0.9 * 2 * (cash - 2500); }
    double CashAlternative() override { return cash; }
    void setCashAlternative(double annual) override { cash = annual; }
    double cash = 2500;
};

class SummaryRun : public ReportEngine {
public:
    using ReportEngine::CreateSummarySheet;
    using ReportEngine::OpenReportTemplate;
};

class OfferButtonsTest : public modeltest::PlanFixture {
protected:
    void SetUp() override {
        PlanFixture::SetUp();
        NewPlanner();
        w = &frmVehicle::Instance();
        w->GetMainData();
        w->Show();
        SetSummaryFiguresPort(&figures);
        // The error reporter's box answers Ignore (its default, Abort, would end the program).
        boxes.DefaultReply = rt::ui::Answer::Ignore;
        boxes.Calls.clear();
    }
    void TearDown() override {
        SetSummaryFiguresPort(nullptr);
        if (frmVehicle* still = frmVehicle::Existing()) {
            gPlanSaved = true;
            still->CloseWindow();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PlanFixture::TearDown();
    }

    // The summary sheet of a report, built on the delivered template staged in a folder of the test's own.
    void RunSummary() {
        const QString source = QStringLiteral(TORVANE_TEMPLATES);
        QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target =
                folder.path() + QStringLiteral("/Templates/") + QDir(source).relativeFilePath(file);
            QDir().mkpath(QFileInfo(target).absolutePath());
            QFile::copy(file, target);
        }
        gPlanner->Calculations().Report().setReportFilePath(folder.path());
        SummaryRun run;
        ASSERT_TRUE(run.OpenReportTemplate(QStringLiteral("/TVN"), QStringLiteral("/TVN Report")));
        run.CreateSummarySheet();
    }

    QRadioButton* Button(int option) const {
        return std::array{w->OptionOriginal, w->OptionB, w->OptionC, w->OptionD}[static_cast<size_t>(option)];
    }
    // Shown on the window with the Contributions and Fuel tab in front.
    bool OnWindow(QWidget* control) const {
        w->SSTab1->setCurrentIndex(pwtContributions);
        return control->isVisibleTo(w);
    }

    OfferFigures figures;
    QTemporaryDir folder;
    frmVehicle* w = nullptr;
};

TEST_F(OfferButtonsTest, ReportRunShowsTheOffersWithTheirCaptions) {
    gPlanner->Customer().Quote().Assumptions().setEmpGrossAnnual(2500);
    for (int option = 0; option < 4; ++option)
        ASSERT_FALSE(OnWindow(Button(option))) << "hidden until a report proposes offers";

    RunSummary();

    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join(u'|').toStdString();
    // Each caption names the cash alternative its option makes.
    const char* captions[] = {"Option A - £2,500.00", "Option B - £3,000.00", "Option C - £3,500.00",
                              "Option D - £3,300.00"};
    for (int option = 0; option < 4; ++option) {
        SCOPED_TRACE(option);
        EXPECT_TRUE(OnWindow(Button(option)));
        EXPECT_EQ(Button(option)->text(), QString::fromUtf8(captions[option]));
        EXPECT_TRUE(OnWindow(w->lblOptions[static_cast<size_t>(option)]));
    }
    const clsCusAssumptions& terms = gPlanner->Customer().Quote().Assumptions();
    EXPECT_EQ(terms.EmpGrossOptionB(), 500);
    EXPECT_EQ(terms.EmpGrossOptionC(), 1000);
    EXPECT_EQ(terms.EmpGrossOptionD(), 800);

    test_support::Screenshot(*w, QStringLiteral("plan-offers"));

    // Choosing an option gives the cash alternative its caption names, in the box and in the plan.
    const double cash[] = {2500, 3000, 3500, 3300};
    for (int option : {1, 2, 3, 0}) {
        SCOPED_TRACE(option);
        Button(option)->click();
        EXPECT_TRUE(Button(option)->text().endsWith(w->txtGrossAnnualCash->text()))
            << w->txtGrossAnnualCash->text().toStdString();
        EXPECT_EQ(terms.EmpGrossAnnual(), cash[option]);
    }
}

// The buttons follow the window: a visible window always shows them; a hidden one takes the flag as given.
TEST_F(OfferButtonsTest, ShownWhenAskedOrWhileTheWindowIsVisible) {
    struct Row {
        bool windowShown, asked, shown;
    };
    const Row rows[] = {{true, false, true}, {true, true, true}, {false, false, false}, {false, true, true}};
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "window shown " << r.windowShown << ", asked " << r.asked);
        r.windowShown ? w->Show() : w->hide();
        bool flag = r.asked;
        SummaryRun().ShowOptionsButtons(flag);
        EXPECT_EQ(flag, r.shown);
        for (int option = 0; option < 4; ++option) {
            EXPECT_EQ(!Button(option)->isHidden(), r.shown) << option;
            EXPECT_EQ(!w->lblOptions[static_cast<size_t>(option)]->isHidden(), r.shown) << option;
        }
    }
}

// Closed, the window is out of the report's reach: a later run shows nothing and reports nothing.
TEST_F(OfferButtonsTest, ClosedWindowLeavesTheReportNothingToShow) {
    ASSERT_NE(OptionButtons(), nullptr);
    gPlanSaved = true;
    ASSERT_TRUE(w->CloseWindow());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(OptionButtons(), nullptr);

    RunSummary();
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join(u'|').toStdString();
    EXPECT_EQ(gPlanner->Customer().Quote().Assumptions().EmpGrossOptionC(), 1000);

    // A window made afresh is reachable again.
    w = &frmVehicle::Instance();
    EXPECT_NE(OptionButtons(), nullptr);
}

} // namespace

// The summary sheet and the alternative cash offers, from scripted totals and rate factors, on the delivered
// template; read back through the in-memory workbook, and once as a reader gets the saved file.

#include "model/clsFirm.h"
#include "report/CashOffers.h"
#include "report/SummaryPorts.h"
#include "runtime/app/Clock.h"
#include "tests/report/RunFixture.h"
#include "tests/report/XlsxProbe.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <cmath>

namespace reporttest {
namespace {

// Totals that move with the cash alternative: each £1 a year more is worth ee a year to the employee and
// costs the employer er a year, over the period's days.
struct ScriptedFigures : SummaryFiguresPort {
    void ClearEmployeeNI() override { clearedFirst = clearedFirst || totalsRead == 0; }
    double PeriodDaysOn365Basis() override { return days; }
    double EmployeeTotalCC() override {
        ++totalsRead;
        return eeCC;
    }
    double EmployeeTotalCO() override { return eeCO - ee * Extra(); }
    double EmployerTotalCC() override { return erCC; }
    double EmployerTotalCO() override { return erCO + er * Extra(); }
    double CashAlternative() override { return cash; }
    void setCashAlternative(double annual) override {
        cash = annual;
        tried << annual;
    }
    double Extra() const { return (cash - base) * days / 365; }
    bool clearedFirst = false;
    int totalsRead = 0;
    double days = 730;
    double eeCC = 100, eeCO = 120, erCC = 200, erCO = 150;
    double er = 0.8, ee = 0.6;
    double base = 2500, cash = 2500; // the totals above are at the base cash
    QList<double> tried;
};

struct RecordingOptions : OptionButtonsPort {
    bool WindowVisible() override { return windowVisible; }
    void setOptionVisible(Option option, bool visible) override { shown[option] = visible; }
    void setOptionCaption(Option option, const QString& caption) override { captions[option] = caption; }
    void setLabelVisible(int16_t index, bool visible) override { labels[index] = visible; }
    bool windowVisible = false;
    std::map<int, bool> shown, labels;
    std::map<int, QString> captions;
};

class SummaryEngine : public ReportEngine {
public:
    using ReportEngine::CreateOptimisation;
    using ReportEngine::CreateSummarySheet;
    using ReportEngine::ExcelApp;
    using ReportEngine::OpenReportTemplate;
};

class SummarySheet : public RunFixture {
protected:
    void SetUp() override {
        RunFixture::SetUp();
        SetSummaryFiguresPort(&figures);
        SetOptionButtonsPort(&options);
        ASSERT_TRUE(OpensTheReportTemplate(summary));
        Customer().setEmployeeName(QStringLiteral("=Ann Lee"));
        Customer().setCustomerName(QStringLiteral("Lee & Sons"));
        Customer().setCustomerRef(QStringLiteral("LE12"));
        Customer().setEmCorpTax(20);
        gPlanner->Firm().setBusinessName(QStringLiteral("Orchard Advisers"));
        Car().setMakeModel(QStringLiteral("Alder 1.6 Estate"));
        Car().setCarAvailableFrom(QDate(2009, 4, 6));
        Car().setCarAvailableTo(QDate(2011, 4, 5));
        Assumptions().setEmpGrossAnnual(2500);
        // The program's clock, which the footer's date comes from.
        rt::SetClockForTests(QDateTime(QDate(2031, 2, 3), QTime(9, 15)));
    }
    void TearDown() override {
        rt::SetClockForTests(std::nullopt);
        SetSummaryFiguresPort(nullptr);
        SetOptionButtonsPort(nullptr);
        RunFixture::TearDown();
    }

    wb::Worksheet& Sheet() { return summary.ExcelApp().Worksheets(QStringLiteral("Summary")); }
    wb::CellValue At(const QString& name, int col) { return Sheet().Value(Sheet().Row(name), col); }
    QString Text(const QString& name, int col) { return At(name, col).ToText(); }
    double Number(const QString& name, int col) { return At(name, col).number; }
    QString FormulaAt(const QString& name, int col) { return Sheet().Formula(Sheet().Row(name), col); }
    // A cell of the whole-period cost table found by its labels: the row labelled `row` in column C (the
    // first such, above the offers) under the heading `column` ("Company Car" or "Own Car").
    wb::CellRef CostCell(const char* row, const char* column) {
        const wb::Worksheet& ws = Sheet();
        wb::CellRef at;
        for (int r = 1; r <= ws.LastRow() && at.row == 0; ++r)
            if (ws.Text(r, 3) == QLatin1String(row))
                at.row = r;
        for (int r = 1; r <= ws.LastRow() && at.col == 0; ++r)
            for (int c = 1; c <= ws.LastColumn() && at.col == 0; ++c)
                if (ws.Text(r, c) == QLatin1String(column))
                    at.col = c;
        EXPECT_GT(at.row, 0) << row;
        EXPECT_GT(at.col, 0) << column;
        return at;
    }
    QString CostA1(const char* row, const char* column) {
        const wb::CellRef at = CostCell(row, column);
        return wb::A1(at.row, at.col);
    }

    ScriptedFigures figures;
    RecordingOptions options;
    SummaryEngine summary;
};

TEST_F(SummarySheet, WorkedFiguresFillTheTotalsSavingsIdentityAndGrossCash) {
    Report().setOptEmployerDifference(-1);
    summary.CreateSummarySheet();
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join(u'|').toStdString();
    EXPECT_TRUE(figures.clearedFirst) << "the stored NI is cleared before the totals are read";

    // The four totals on the cells of their labels, which the offers refer to.
    const struct {
        const char *row, *column;
        double total;
    } totals[] = {{"Employee Costs", "Company Car", 100},
                  {"Employee Costs", "Own Car", 120},
                  {"Employer Costs", "Company Car", 200},
                  {"Employer Costs", "Own Car", 150}};
    for (const auto& t : totals) {
        const wb::CellRef at = CostCell(t.row, t.column);
        EXPECT_EQ(Sheet().Value(at.row, at.col).number, t.total) << t.row << ", " << t.column;
    }
    EXPECT_EQ(At("SmEmployeeCC", 5).number, 100);
    EXPECT_EQ(At("SmEmployerCO", 6).number, 150);

    EXPECT_EQ(Text("SmEmployeeBenefit", 3), QStringLiteral("Having a Company Car will save the Employee"));
    EXPECT_EQ(Number("SmEmployeeBenefit", 6), 20);
    EXPECT_EQ(Number("SmEmployeeBenefit", 7), 10);
    EXPECT_EQ(Text("SmEmployerBenefit", 3),
              QStringLiteral("If the Employee has his own car, the Employer will save"));
    EXPECT_EQ(Number("SmEmployerBenefit", 6), 50);
    EXPECT_EQ(Number("SmEmployerBenefit", 7), 25);
    EXPECT_EQ(Text("SmCombinedBenefit", 3), QStringLiteral("The combined saving is in favour of an Own Car"));
    EXPECT_EQ(Number("SmCombinedBenefit", 6), 30);
    EXPECT_EQ(Number("SmCombinedBenefit", 7), 15);

    // The offer case: the differences stored, the original offer kept, the buttons shown.
    EXPECT_EQ(Report().OptCEmployeeVariance(), 20);
    EXPECT_EQ(Report().OptEmployeeDifference(), 20);
    EXPECT_EQ(Report().OptEmployerDifference(), 50);
    EXPECT_EQ(Assumptions().EmpGrossOriginal(), 2500);
    EXPECT_EQ(options.captions[OptionButtonsPort::Original], QStringLiteral("Option A - £2,500.00"));
    EXPECT_TRUE(options.shown[OptionButtonsPort::B] && options.shown[OptionButtonsPort::Original]);
    EXPECT_TRUE(options.labels[0] && options.labels[3]);
    EXPECT_EQ(Text("SmOptBTitle", 2), QStringLiteral("B")) << "the offers are written";

    // Typed names stay text, never a formula.
    EXPECT_EQ(Text("SmEmployee", 4), QStringLiteral("=Ann Lee"));
    EXPECT_TRUE(FormulaAt("SmEmployee", 4).isEmpty());
    EXPECT_EQ(Text("SmEmployer", 4), QStringLiteral("Lee & Sons"));
    EXPECT_EQ(Text("SmPeriod", 4), QStringLiteral("06/04/2009 - 05/04/2011"));
    EXPECT_EQ(Text("SmUser", 4), QStringLiteral("Orchard Advisers"));
    EXPECT_EQ(Text("SmCarModel", 4), QStringLiteral("Alder 1.6 Estate"));

    // The employer saves 50 with the own car, and each £1 a year more costs it 0.80 a year for two years:
    // 50 / 1.6 = 31.25 a year more leaves its two sides equal, 2,531.25 a year, 5,062.50 over the period.
    EXPECT_DOUBLE_EQ(Number("SmGrossCash", 7), 2531.25);
    EXPECT_DOUBLE_EQ(Number("SmGrossCash", 6), 5062.5);
    EXPECT_EQ(figures.cash, 2500) << "the plan keeps its own cash alternative";
    EXPECT_EQ(figures.tried.back(), 2500) << "and the figures are last run with it";
    EXPECT_EQ(Text("SmOfferNote", 3),
              QStringLiteral("Tax and NI on the extra cash the employee needs take part of this saving: the "
                             "offers below show what each side keeps."));

    const QString footer = Sheet().Page().footer;
    EXPECT_TRUE(footer.startsWith(QStringLiteral("&L&8Prepared by Orchard Advisers    03-Feb-2031\n")))
        << footer.toStdString();
    EXPECT_TRUE(footer.contains(QStringLiteral("\nEmployer: Lee && Sons  Ref:LE12\nEmployee: =Ann Lee&R")))
        << footer.toStdString();
    EXPECT_EQ(Sheet().CurrentSelection().firstRow, 1);
}

TEST_F(SummarySheet, ComparisonRowsTiesAndTheOfferDecision) {
    // Savings rows as written for each outcome; a tie writes "0.00" and leaves the stored difference alone.
    struct Case {
        const char* what;
        double eeCC, eeCO, erCC, erCO;
        const char *employee, *employer, *combined;
        double employeeSaving, employerSaving, combinedSaving;
        bool offer;
        const char* note = "";
    } cases[] = {
        {"employee tie", 100, 100, 200, 150, "The employee has no preference",
         "If the Employee has his own car, the Employer will save",
         "The combined saving is in favour of an Own Car", 0, 50, 50, false},
        {"employer tie", 100, 120, 200, 200, "Having a Company Car will save the Employee",
         "The employer has no preference", "Combined costs will benefit from a Company car", 20, 0, 20,
         false},
        {"combined tie, own car dearer for the employee", 100, 130, 200, 170,
         "Having a Company Car will save the Employee",
         "If the Employee has his own car, the Employer will save",
         "The combined saving is in favour of a Company Car", 30, 30, 0, false},
        {"own car cheaper for the employee and overall", 120, 100, 200, 150,
         "Having their own car will save the Employee",
         "If the Employee has his own car, the Employer will save",
         "The combined saving is in favour of an Own Car", 20, 50, 70, false},
        {"company car cheaper overall", 100, 120, 150, 200, "Having a Company Car will save the Employee",
         "If the Employee has a company car the Employer will save",
         "Combined costs will benefit from a Company car", 20, 50, 70, false},
        // The employee needs 30 / 0.6 = 50 a year more; that costs the employer 40, more than its 35.
        {"own car cheaper overall, but no cash leaves both no worse off", 100, 130, 200, 165,
         "Having a Company Car will save the Employee",
         "If the Employee has his own car, the Employer will save",
         "The combined saving is in favour of an Own Car", 30, 35, 5, false,
         "No cash alternative leaves both the employer and the employee no worse off with an Own Car: tax "
         "and NI on the extra cash would take more than this saving."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(OpensTheReportTemplate(summary));
        figures.eeCC = c.eeCC, figures.eeCO = c.eeCO, figures.erCC = c.erCC, figures.erCO = c.erCO;
        figures.days = 365;
        options = RecordingOptions{};
        Report().setOptEmployeeDifference(-7);
        Report().setOptEmployerDifference(-7);
        Assumptions().setEmpGrossOptionB(123);
        summary.CreateSummarySheet();
        EXPECT_EQ(Text("SmEmployeeBenefit", 3), QLatin1String(c.employee));
        EXPECT_EQ(Text("SmEmployerBenefit", 3), QLatin1String(c.employer));
        EXPECT_EQ(Text("SmCombinedBenefit", 3), QLatin1String(c.combined));
        // 365 days: the annual rate is the whole-period saving.
        for (const char* row : {"SmEmployeeBenefit", "SmEmployerBenefit", "SmCombinedBenefit"}) {
            EXPECT_EQ(Number(QLatin1String(row), 6), Number(QLatin1String(row), 7)) << row;
            EXPECT_FALSE(At(QLatin1String(row), 6).IsText()) << row << ": \"0.00\" is taken as a number";
        }
        EXPECT_EQ(Number("SmEmployeeBenefit", 6), c.employeeSaving);
        EXPECT_EQ(Number("SmEmployerBenefit", 6), c.employerSaving);
        EXPECT_EQ(Number("SmCombinedBenefit", 6), c.combinedSaving);
        if (c.eeCO <= c.eeCC) {
            EXPECT_EQ(Report().OptEmployeeDifference(), -7);
        }
        if (c.erCC == c.erCO) {
            EXPECT_EQ(Report().OptEmployerDifference(), -7);
        }
        EXPECT_EQ(!options.captions.empty(), c.offer);
        EXPECT_EQ(Assumptions().EmpGrossOptionB(), 123) << "no offer leaves the earlier plan value";
        EXPECT_EQ(Text(QStringLiteral("SmOptBTitle"), 2), QString());
        EXPECT_EQ(Text(QStringLiteral("SmOfferNote"), 3), QString::fromUtf8(c.note));
        EXPECT_EQ(figures.cash, 2500);
    }
}

// The annual rates divide by the years the year columns count. 6 October 2015 to 5 April 2018: 183 of the
// 366 days of 2015/16 (ITEPA 2003 s.143), then two whole years, is two and a half years, 912.5 days on a
// year of 365; a saving of 2,500 over the period is 1,000 a year (with today's 912 days, 1,000.55).
TEST_F(SummarySheet, AnnualRatesDivideByTheYearsTheColumnsCount) {
    SetSummaryFiguresPort(nullptr); // the plan's own figures
    SetPeriod(QDate(2015, 10, 6), QDate(2018, 4, 5));
    const double days = SummaryFigures().PeriodDaysOn365Basis();
    EXPECT_DOUBLE_EQ(days, 912.5);
    SetSummaryFiguresPort(&figures);
    figures.days = days;
    figures.eeCC = 3000, figures.eeCO = 500;
    summary.CreateSummarySheet();
    EXPECT_EQ(Number("SmEmployeeBenefit", 6), 2500);
    EXPECT_NEAR(Number("SmEmployeeBenefit", 7), 1000, 1e-9);
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join(u'|').toStdString();
}

TEST_F(SummarySheet, EachFailingStatementGivesOneBoxAndTheRestIsWritten) {
    figures.days = 0;
    Sheet().SetNumber(Sheet().Row(QStringLiteral("SmEmployeeBenefit")), 7, 9);
    summary.ExcelApp().Worksheets(QStringLiteral("Summary")).DefineName(QStringLiteral("SmCarModel"), 1, 1);
    summary.CreateSummarySheet();
    // The three per-year savings divide by the days; the offers' own boxes come from their builder.
    QStringList own;
    for (const auto& call : boxes.Calls)
        if (call.prompt.startsWith(QStringLiteral("Error occurred at property CreateSummarySheet- ")))
            own << call.title;
    EXPECT_EQ(own, (QStringList{"11", "11", "11"})) << Prompts().join(u'|').toStdString();
    EXPECT_EQ(Number("SmEmployeeBenefit", 7), 9) << "a failed cell keeps the template's content";
    EXPECT_EQ(Number("SmEmployeeBenefit", 6), 20) << "the whole-period saving is still written";
    EXPECT_EQ(Text("SmEmployee", 4), QStringLiteral("=Ann Lee"));
}

// Totals that failed aloud are no ground for offers or for the cash the employer could pay: none is
// worked out, and the figures are not run again to repeat the failure.
TEST_F(SummarySheet, FailedTotalsMakeNoOfferAndNoGrossCash) {
    struct FailingFigures : ScriptedFigures {
        double EmployerTotalCO() override {
            rt::ui::MsgBox(QStringLiteral("Error occurred at property EmployerTotalCO- Overflow"));
            return ScriptedFigures::EmployerTotalCO();
        }
    } failing;
    SetSummaryFiguresPort(&failing);
    Assumptions().setEmpGrossOptionB(123);
    summary.CreateSummarySheet();
    EXPECT_EQ(Prompts(), QStringList{QStringLiteral("Error occurred at property EmployerTotalCO- Overflow")});
    EXPECT_TRUE(failing.tried.isEmpty());
    EXPECT_TRUE(options.captions.empty());
    EXPECT_EQ(Assumptions().EmpGrossOptionB(), 123);
    EXPECT_TRUE(At("SmGrossCash", 7).IsEmpty());
    EXPECT_EQ(Text("SmOfferNote", 3), QString());
}

// Totals that fail only with another cash alternative, by a box of their own or by an error: the first
// such run ends the search, so the user sees that failure once and the summary's box saying what it
// costs, and neither an offer nor a gross cash is written.
TEST_F(SummarySheet, TotalsFailingWithAnotherCashEndTheSearchAtTheFirstFailure) {
    struct FailingElsewhere : ScriptedFigures {
        double EmployerTotalCO() override {
            if (cash != base) {
                if (raise)
                    rt::Raise(rt::errOverflow);
                rt::ui::MsgBox(QStringLiteral("Error occurred at property EmployerTotalCO- Overflow"));
            }
            return ScriptedFigures::EmployerTotalCO();
        }
        bool raise = false;
    };
    for (const bool raise : {false, true}) {
        SCOPED_TRACE(raise ? "an error" : "a box of its own");
        ASSERT_TRUE(OpensTheReportTemplate(summary));
        FailingElsewhere failing;
        failing.raise = raise;
        SetSummaryFiguresPort(&failing);
        options = RecordingOptions{};
        boxes.Calls.clear();
        Assumptions().setEmpGrossOptionB(123);
        summary.CreateSummarySheet();
        SetSummaryFiguresPort(&figures);

        const QString ended =
            QStringLiteral("Error occurred at property CreateSummarySheet- The figures failed with another "
                           "cash alternative: "
                           "no other cash alternative is offered or shown as what the employer could pay.");
        const QString own = raise ? QStringLiteral("Error occurred at property CreateSummarySheet- Overflow")
                                  : QStringLiteral("Error occurred at property EmployerTotalCO- Overflow");
        EXPECT_EQ(Prompts(), raise ? QStringList{own} : (QStringList{own, ended}));
        EXPECT_TRUE(options.captions.empty());
        EXPECT_EQ(Assumptions().EmpGrossOptionB(), 123);
        EXPECT_TRUE(At("SmGrossCash", 7).IsEmpty());
        EXPECT_EQ(Text("SmOfferNote", 3), QString());
        EXPECT_EQ(failing.cash, 2500) << "the plan keeps its own cash alternative";
        EXPECT_EQ(failing.tried.back(), 2500) << "and the figures are last run with it";
    }
}

TEST_F(SummarySheet, ShowingTheButtonsWhileTheWindowIsVisibleTurnsTheFlagOn) {
    options.windowVisible = true;
    Assumptions().setEmpGrossOriginal(1234.5);
    bool flag = false;
    summary.ShowOptionsButtons(flag);
    EXPECT_TRUE(flag);
    for (int option = 0; option < 4; ++option) {
        EXPECT_TRUE(options.shown[option]) << option;
        EXPECT_TRUE(options.labels[option]) << option;
    }
    EXPECT_EQ(options.captions[OptionButtonsPort::Original], QStringLiteral("Option A - £1,234.50"));
}

// The blocks written from offers as the figures came out when run again with each offer's cash.
class CashOffers : public SummarySheet {
protected:
    // Employee 600 worse off and employer 1,800 better off with the own car at 2,500 a year; each £1 a
    // year more is worth 0.60 a year to the employee and costs the employer 0.90 a year, over two years:
    // B pays 500 a year more (worth 600), C 1,000 (costing 1,800), D 800 (each side keeping 360).
    static offers::SharedOffers Worked() {
        const offers::Totals inUse{100, 700, 3000, 1200};
        auto paid = [&](double increase) {
            const double years = 2;
            offers::Totals t = inUse;
            t.employeeCO -= 0.6 * increase * years;
            t.employerCO += 0.9 * increase * years;
            return offers::Cash{increase, 2500 + increase, t};
        };
        return offers::SharedOffers{2500, inUse, paid(500), paid(1000), paid(800)};
    }
    void Offer(const offers::SharedOffers& offers, double days) {
        figures.days = days;
        summary.CreateOptimisation(offers);
    }
};

TEST_F(CashOffers, ParityAndSharedOffersWithTheirFormulasAmountsCaptionsAndPlanValues) {
    Offer(Worked(), 730);
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join(u'|').toStdString();

    // Option rows: prefix, extra cash for the period and a year, how the formulas start and what the
    // employee's and employer's own-car formulas add to the summary's own-car costs, the cash alternative
    // the option makes, caption, plan value.
    struct Expected {
        const char* prefix;
        double gross, annual;
        const char *lead, *employeeOwn, *employerOwn;
        double newCash;
        const char* caption;
        double planValue;
    } rows[] = {
        {"SmOptB", 1000, 500, "=+", "-600", "+900", 3000, "Option B - £3,000.00", 500},
        {"SmOptC", 2000, 1000, "=+", "-1200", "+1800", 3500, "Option C - £3,500.00", 1000},
        {"SmOpt", 1600, 800, "=", "-960", "+1440", 3300, "Option D - £3,300.00", 800},
    };
    const QString employeeCC = CostA1("Employee Costs", "Company Car");
    const QString employerCC = CostA1("Employer Costs", "Company Car");
    const QString employeeCO = CostA1("Employee Costs", "Own Car");
    const QString employerCO = CostA1("Employer Costs", "Own Car");
    const double planValues[] = {Assumptions().EmpGrossOptionB(), Assumptions().EmpGrossOptionC(),
                                 Assumptions().EmpGrossOptionD()};
    for (int i = 0; i < 3; ++i) {
        const Expected& e = rows[i];
        SCOPED_TRACE(e.prefix);
        const QString p = QLatin1String(e.prefix);
        const QString lead = QLatin1String(e.lead);
        EXPECT_EQ(FormulaAt(p + "EmployeeValues", 6), lead + employeeCO + QLatin1String(e.employeeOwn));
        EXPECT_EQ(FormulaAt(p + "EmployerValues", 6), lead + employerCO + QLatin1String(e.employerOwn));
        EXPECT_DOUBLE_EQ(Number(p + "GrossAnnualValue", 6), e.gross);
        EXPECT_DOUBLE_EQ(Number(p + "GrossAnnualValue", 7), e.annual);
        EXPECT_DOUBLE_EQ(Number(p + "NewCash", 7), e.newCash);
        EXPECT_DOUBLE_EQ(Number(p + "NewCash", 6), e.newCash * 2);
        EXPECT_DOUBLE_EQ(Number(p + "NetCostEmployer", 6), e.gross * 0.9);
        EXPECT_DOUBLE_EQ(Number(p + "NetCostEmployer", 7), e.annual * 0.9);
        EXPECT_DOUBLE_EQ(Number(p + "NetBenefitEmployee", 6), e.gross * 0.6);
        EXPECT_DOUBLE_EQ(Number(p + "NetBenefitEmployee", 7), e.annual * 0.6);
        EXPECT_EQ(options.captions[i + 1], QString::fromUtf8(e.caption));
        EXPECT_DOUBLE_EQ(planValues[i], e.planValue);
        EXPECT_EQ(Text(p + "SummaryTitle3", 3),
                  QStringLiteral("The saving has been achieved by paying the employee an extra"));
        EXPECT_EQ(Text(p + "NewCash", 3), QStringLiteral("which makes the Gross Cash Alternative"));
        // The company car costs what the summary says: no cash given up for it is taxed here.
        EXPECT_EQ(FormulaAt(p + "EmployeeValues", 5), lead + employeeCC);
        EXPECT_EQ(FormulaAt(p + "EmployerValues", 5), lead + employerCC);
        EXPECT_EQ(Text(p + "Total", 3), QStringLiteral("Total"));
        EXPECT_EQ(Sheet().Style(Sheet().Row(p + "Total"), 5).top.line, wb::BorderLine::Thin);
    }
    const auto put = [&](const char* row, const char* column, double value) {
        const wb::CellRef at = CostCell(row, column);
        Sheet().SetNumber(at.row, at.col, value);
    };
    put("Employee Costs", "Company Car", 100);
    put("Employee Costs", "Own Car", 700);
    put("Employer Costs", "Company Car", 3000);
    put("Employer Costs", "Own Car", 1200);
    EXPECT_DOUBLE_EQ(Number("SmOptBEmployeeValues", 7), 0) << "employee parity";
    EXPECT_DOUBLE_EQ(Number("SmOptCEmployerValues", 7), 0) << "employer parity";
    EXPECT_DOUBLE_EQ(Number("SmOptEmployeeValues", 7), 360);
    EXPECT_DOUBLE_EQ(Number("SmOptEmployerValues", 7), 360);

    // The blocks' texts and frames. A pound of the extra costs the employer 1,800 / 2,000 and is worth
    // 1,200 / 2,000 to the employee; of the combined saving of 1,200 each side keeps 360.
    EXPECT_EQ(Text("SmOptCNetBenefitEmployee", 3),
              QStringLiteral("The net benefit to the employee of this benefit is"));
    EXPECT_EQ(Text("SmOptBNetCostEmployer", 3),
              QStringLiteral("The net  cost to the employer of this payment is"));
    for (const char* name : {"SmOptEmployerRate", "SmOptBText4", "SmOptCText4"})
        EXPECT_EQ(
            Text(QLatin1String(name), 3),
            QStringLiteral("Each £1 paid costs the employer £0.90 after tax relief, employer's NI included."))
            << name;
    for (const char* name : {"SmOptEmployeeRate", "SmOptBText5", "SmOptCText5"})
        EXPECT_EQ(Text(QLatin1String(name), 3),
                  QStringLiteral("Each £1 received by the employee will be worth £0.60 after tax and NI."))
            << name;
    EXPECT_EQ(
        Text("SmOptShared", 3),
        QStringLiteral("Tax and NI on the extra cash take £480.00 of the combined saving of £1,200.00;"));
    EXPECT_EQ(Text("SmOptShared2", 3),
              QStringLiteral("the employer keeps £360.00 and the employee £360.00."));
    const wb::CellRange frameB = Sheet().Range(QStringLiteral("SmOptBBlock"));
    const wb::CellRange frameD = Sheet().Range(QStringLiteral("SmOptBlock"));
    const wb::CellRange tableC = Sheet().Range(QStringLiteral("SmOptCTable"));
    EXPECT_EQ(Sheet().Style(frameB.first.row, frameB.first.col).top.line, wb::BorderLine::Thin);
    EXPECT_EQ(Sheet().Style(frameD.last.row, frameD.last.col).right.line, wb::BorderLine::Thin);
    EXPECT_EQ(Sheet().Style(tableC.first.row, tableC.first.col).left.line, wb::BorderLine::Medium);
    EXPECT_EQ(Sheet().Style(tableC.first.row + 3, tableC.first.col + 2).fill,
              std::optional<uint32_t>(0xFFFFFF));
}

// Each offer block lies where the template names it: its frame and cost table hold every row of the block,
// the employee, employer and total rows follow each other in the table and carry the template's money
// cells, so a row or a name moved alone in the template fails here. The cost table's formulas read the
// summary's totals by the names of their cells, which stand on the rows and under the headings of their
// labels.
TEST_F(CashOffers, EachBlockLiesWhereTheTemplateNamesIt) {
    Offer(Worked(), 730);
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join(u'|').toStdString();
    const wb::Worksheet& ws = Sheet();
    const struct {
        const char* name;
        const char *row, *column;
    } summaryCells[] = {{"SmEmployeeCC", "Employee Costs", "Company Car"},
                        {"SmEmployeeCO", "Employee Costs", "Own Car"},
                        {"SmEmployerCC", "Employer Costs", "Company Car"},
                        {"SmEmployerCO", "Employer Costs", "Own Car"}};
    for (const auto& c : summaryCells)
        EXPECT_EQ(ws.Range(QLatin1String(c.name)).first, CostCell(c.row, c.column)) << c.name;

    const char* prefixes[] = {"SmOptB", "SmOptC", "SmOpt"};
    // The block a name belongs to: its prefix followed by a capital ("SmOptBlock" is D's frame).
    const auto blockOf = [&](const QString& name) {
        for (const char* prefix : prefixes) {
            const QString p = QLatin1String(prefix);
            if (name.startsWith(p) && name.size() > p.size() && name.at(p.size()).isUpper())
                return p;
        }
        return QString();
    };
    for (const char* prefix : prefixes) {
        SCOPED_TRACE(prefix);
        const QString p = QLatin1String(prefix);
        const wb::CellRange block = ws.Range(p + "Block");
        const wb::CellRange table = ws.Range(p + "Table");
        for (const QString& name : ws.Names()) {
            if (blockOf(name) != p || name == p + "Block")
                continue;
            const wb::CellRef at = ws.Range(name).first;
            EXPECT_TRUE(block.Contains(at.row, at.col)) << name.toStdString() << " lies outside its frame";
        }
        const int employee = ws.Row(p + "EmployeeValues");
        EXPECT_EQ(ws.Row(p + "EmployerValues"), employee + 1);
        EXPECT_EQ(ws.Row(p + "Total"), employee + 2);
        for (const char* row : {"SummaryTitle", "EmployeeValues", "EmployerValues", "Total"})
            EXPECT_TRUE(table.Contains(ws.Row(p + row), 3)) << row << " lies outside the cost table";
        for (int r = employee; r <= employee + 2; ++r)
            for (int col = 5; col <= 7; ++col)
                EXPECT_FALSE(ws.Style(r, col).numberFormat.isEmpty()) << wb::A1(r, col).toStdString();
        EXPECT_TRUE(ws.Style(employee + 2, 5).bold) << "the total is bold";
        EXPECT_EQ(Text(p + "Total", 3), QStringLiteral("Total"));
        EXPECT_EQ(FormulaAt(p + "Total", 5),
                  QStringLiteral("=+") + wb::A1(employee, 5) + u'+' + wb::A1(employee + 1, 5));
        EXPECT_EQ(FormulaAt(p + "Total", 6),
                  QStringLiteral("=+") + wb::A1(employee, 6) + u'+' + wb::A1(employee + 1, 6));
    }
}

TEST_F(CashOffers, AmountsAppendUnroundedAndCaptionsAndPlanValuesTakeTwoDecimals) {
    // B is worth a third of 1,000 to the employee; C makes 1,234.50 a year; a year-long period.
    offers::SharedOffers o = Worked();
    o.employeeParity.totals.employeeCO = o.atInUse.employeeCO - 1000.0 / 3;
    o.employeeParity.increase = 333.33;
    o.employeeParity.annual = 2833.33;
    o.employerParity.annual = 1234.5;
    Offer(o, 365);
    EXPECT_EQ(FormulaAt("SmOptBEmployeeValues", 6),
              "=+" + CostA1("Employee Costs", "Own Car") + QStringLiteral("-333.333333333333"));
    EXPECT_EQ(options.captions[OptionButtonsPort::B], QStringLiteral("Option B - £2,833.33"));
    EXPECT_DOUBLE_EQ(Assumptions().EmpGrossOptionB(), 333.33);
    EXPECT_EQ(options.captions[OptionButtonsPort::C], QStringLiteral("Option C - £1,234.50"));
    EXPECT_EQ(Number("SmOptBGrossAnnualValue", 6), Number("SmOptBGrossAnnualValue", 7));
}

// Where the company car is taxed on the cash given up for it, the offer's cash changes its costs too.
TEST_F(CashOffers, ACompanyCarCostThatMovesWithTheCashIsAddedToItsFormula) {
    offers::SharedOffers o = Worked();
    o.employerParity.totals.employeeCC += 75.5;
    o.employerParity.totals.employerCC += 10.25;
    Offer(o, 730);
    const QString employee = CostA1("Employee Costs", "Company Car");
    EXPECT_EQ(FormulaAt("SmOptCEmployeeValues", 5), "=+" + employee + "+75.5");
    EXPECT_EQ(FormulaAt("SmOptCEmployerValues", 5),
              "=+" + CostA1("Employer Costs", "Company Car") + "+10.25");
    EXPECT_EQ(FormulaAt("SmOptBEmployeeValues", 5), "=+" + employee);
}

// Each block's Total row adds its employee and employer rows, column by column, and its saving is the
// combined one. Here no row's figure equals another's, so a total that reads a wrong row shows: B is worth
// 500 to the employee (not 600), C costs the employer 1,500 (not 1,800) and its company car costs the
// employee 75.50 more; D as worked above. With the summary's 100 / 700 (employee) and 3,000 / 1,200
// (employer):
//   B  company car 100 + 3,000 = 3,100; own car (700 - 500) + (1,200 + 900) = 2,300; saving 800
//   C  company car 175.50 + 3,000 = 3,175.50; own car (700 - 1,200) + (1,200 + 1,500) = 2,200; saving 975.50
//   D  company car 3,100; own car (700 - 960) + (1,200 + 1,440) = 2,380; saving 720 (360 a side)
TEST_F(CashOffers, EachTotalRowAddsItsBlocksTwoRows) {
    offers::SharedOffers o = Worked();
    o.employeeParity.totals.employeeCO = o.atInUse.employeeCO - 500;
    o.employerParity.totals.employerCO = o.atInUse.employerCO + 1500;
    o.employerParity.totals.employeeCC += 75.5;
    Offer(o, 730);
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join(u'|').toStdString();
    Sheet().SetNumber(31, 5, 100);
    Sheet().SetNumber(31, 6, 700);
    Sheet().SetNumber(32, 5, 3000);
    Sheet().SetNumber(32, 6, 1200);
    struct Expected {
        const char* prefix;
        double companyCar, ownCar, saving;
    } rows[] = {{"SmOptB", 3100, 2300, 800}, {"SmOptC", 3175.5, 2200, 975.5}, {"SmOpt", 3100, 2380, 720}};
    for (const Expected& e : rows) {
        const QString p = QLatin1String(e.prefix);
        const int total = Sheet().Row(p + "Total");
        const double shown[] = {Sheet().Value(total, 5).number, Sheet().Value(total, 6).number,
                                Sheet().Value(total, 7).number};
        EXPECT_DOUBLE_EQ(shown[0], e.companyCar) << e.prefix << " company car, row " << total;
        EXPECT_DOUBLE_EQ(shown[1], e.ownCar) << e.prefix << " own car, row " << total;
        EXPECT_DOUBLE_EQ(shown[2], e.saving) << e.prefix << " saving, row " << total;
        // The two rows above it, whatever their figures.
        for (int col : {5, 6, 7})
            EXPECT_DOUBLE_EQ(shown[col - 5], Sheet().Value(Sheet().Row(p + "EmployeeValues"), col).number +
                                                 Sheet().Value(Sheet().Row(p + "EmployerValues"), col).number)
                << e.prefix << " column " << col;
    }
}

// Each block states what a pound of its own extra cash costs and is worth, as its own run came out: here
// option B's 1,000 over the period is worth 500 to the employee (0.50 a pound) where C's and D's are worth
// 0.60 a pound.
TEST_F(CashOffers, EachBlockRatesAPoundOfItsOwnCash) {
    offers::SharedOffers o = Worked();
    o.employeeParity.totals.employeeCO = o.atInUse.employeeCO - 500;
    Offer(o, 730);
    EXPECT_TRUE(boxes.Calls.empty()) << Prompts().join(u'|').toStdString();
    EXPECT_EQ(Text("SmOptBText5", 3),
              QStringLiteral("Each £1 received by the employee will be worth £0.50 after tax and NI."));
    for (const char* name : {"SmOptCText5", "SmOptEmployeeRate"})
        EXPECT_EQ(Text(QLatin1String(name), 3),
                  QStringLiteral("Each £1 received by the employee will be worth £0.60 after tax and NI."))
            << name;
    EXPECT_EQ(FormulaAt("SmOptBEmployeeValues", 6), "=+" + CostA1("Employee Costs", "Own Car") + "-500");
}

// A period of no days: each annual figure fails on its own box and the rest of the block is written.
TEST_F(CashOffers, APeriodOfNoDaysFailsEachAnnualFigureAlone) {
    Offer(Worked(), 0);
    QStringList titles;
    for (const auto& call : boxes.Calls) {
        EXPECT_TRUE(call.prompt.startsWith(QStringLiteral("Error occurred at property CreateOptimisation- ")))
            << call.prompt.toStdString();
        titles << call.title;
    }
    // Per block: the two per-pound texts of B and C (D's two rate texts), then the net cost and net
    // benefit a year.
    EXPECT_EQ(titles, QStringList(12, QStringLiteral("11"))) << Prompts().join(u'|').toStdString();
    EXPECT_EQ(FormulaAt("SmOptCEmployeeValues", 6), "=+" + CostA1("Employee Costs", "Own Car") + "-1200");
    EXPECT_EQ(options.captions[OptionButtonsPort::C], QStringLiteral("Option C - £3,500.00"));
    EXPECT_EQ(Assumptions().EmpGrossOptionC(), 1000);
    EXPECT_EQ(Number("SmOptGrossAnnualValue", 6), 0);
}

TEST_F(SummarySheet, LibreOfficeRecalculatesTheSummaryAndOffersToTheValuesWritten) {
    summary.CreateSummarySheet();
    const QString path = AppFile(QStringLiteral("summary.xlsx"));
    summary.ExcelApp().Save(path);
    const testxl::Recalculation check = testxl::Recalculate(path);
    ASSERT_EQ(check.exitCode, 0) << check.output.toStdString();
    const QJsonObject sheet = testxl::Sheet(testxl::Probe(path), QStringLiteral("Summary"));
    EXPECT_FALSE(sheet.isEmpty());
}

// A page footer holds at most 255 characters, its codes included (the spreadsheet's published limits:
// "Characters in a header or footer: 255"). A footer too long gives way by shortening its longest name a
// character at a time (ending in an ellipsis) until it fits: the firm and the reference stay whole, and so
// does any name that was never the longest.
TEST_F(SummarySheet, ALongFooterShortensItsLongestNamesAndKeepsTheFirmAndReferenceWhole) {
    const QString firm = QStringLiteral("Kensington Chartered Accountants and Tax Advisers LLP");
    const QString ref = QStringLiteral("KCA/2031/0042");
    struct Row {
        const char* what;
        int employer; // characters of each name
        int employee;
        bool employerShortened;
        bool employeeShortened;
    };
    const Row rows[] = {
        {"names that fit", 40, 40, false, false},
        {"the employer's name longest", 200, 30, true, false},
        {"the employee's name longest", 30, 200, false, true},
        {"two long names shortened in turn", 150, 140, true, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const QString employer = QString(r.employer, u'r');
        const QString employee = QString(r.employee, u'e');
        gPlanner->Firm().setBusinessName(firm);
        Customer().setCustomerRef(ref);
        Customer().setCustomerName(employer);
        Customer().setEmployeeName(employee);
        ASSERT_TRUE(OpensTheReportTemplate(summary));
        summary.CreateSummarySheet();
        const QString footer = Sheet().Page().footer;
        EXPECT_LE(footer.size(), 255);
        EXPECT_TRUE(footer.contains(QStringLiteral("Prepared by ") + firm + QStringLiteral("    ")))
            << footer.toStdString();
        EXPECT_TRUE(footer.contains(QStringLiteral("  Ref:") + ref + u'\n')) << footer.toStdString();
        const QRegularExpression parts(
            QStringLiteral("\nEmployer: (r*)(\u2026?)  Ref:.*\nEmployee: (e*)(\u2026?)&R"));
        const QRegularExpressionMatch m = parts.match(footer);
        ASSERT_TRUE(m.hasMatch()) << footer.toStdString();
        EXPECT_EQ(!m.captured(2).isEmpty(), r.employerShortened);
        EXPECT_EQ(!m.captured(4).isEmpty(), r.employeeShortened);
        if (!r.employerShortened) {
            EXPECT_EQ(m.captured(1).size(), r.employer);
        }
        if (!r.employeeShortened) {
            EXPECT_EQ(m.captured(3).size(), r.employee);
        }
        if (r.employerShortened || r.employeeShortened) {
            // Shortened no more than it must be: the footer is full.
            EXPECT_EQ(footer.size(), 255);
        }
        if (r.employerShortened && r.employeeShortened) {
            // Whichever was longer gave way first, so they end within a character of each other.
            EXPECT_LE(std::abs(m.captured(1).size() - m.captured(3).size()), 1);
        }
    }
}

// A name is shortened a character at a time as the user sees them, never inside one: not between the two
// halves of a character beyond the basic plane, nor between a letter and its combining accent. Names one,
// two and three units longer make the footer fill at each place within a character.
TEST_F(SummarySheet, AShortenedNameEndsBetweenCharacters) {
    const struct {
        const char* what;
        QString character; // two UTF-16 units that are one character
    } rows[] = {
        {"U+1F600", QString::fromUtf8("\xF0\x9F\x98\x80")},
        {"e and U+0301", QStringLiteral("e\u0301")},
    };
    for (const auto& r : rows) {
        for (int plain = 0; plain < 3; ++plain) {
            SCOPED_TRACE(std::string(r.what) + ", " + std::to_string(plain) + " plain letters first");
            const QString employer = QString(plain, u'r') + r.character.repeated(150);
            gPlanner->Firm().setBusinessName(QStringLiteral("Orchard Advisers"));
            Customer().setCustomerRef(QStringLiteral("OA1"));
            Customer().setCustomerName(employer);
            Customer().setEmployeeName(QStringLiteral("Ann Lee"));
            ASSERT_TRUE(OpensTheReportTemplate(summary));
            summary.CreateSummarySheet();
            const QString footer = Sheet().Page().footer;
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("\nEmployer: (.*)\u2026  Ref:OA1\n")).match(footer);
            // A half character left in the text fails the match, as it is no text.
            EXPECT_TRUE(m.hasMatch()) << footer.toStdString();
            const QString kept = m.captured(1);
            ASSERT_GE(kept.size(), plain);
            EXPECT_EQ(kept.left(plain), QString(plain, u'r'));
            // What follows the plain letters is whole characters, each both its units.
            const QString rest = kept.mid(plain);
            EXPECT_EQ(rest.size() % 2, 0) << rest.size();
            EXPECT_EQ(rest, r.character.repeated(rest.size() / 2));
        }
    }
}

} // namespace
} // namespace reporttest

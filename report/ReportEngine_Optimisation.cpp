// The three alternative gross cash offers below the summary: B makes the employee's costs equal, C the
// employer's, D shares the saving equally. Each block restates the cost table with the offer paid and hands
// its annual offer to the plan and to the plan entry window's option buttons. Every statement runs on its
// own: a failing one shows the builder's box and the next one still runs.

#include "report/ReportEngine.h"
#include "report/SummaryPorts.h"

#include "calc/EngineErrors.h"
#include "calc/clsReport.h"
#include "model/clsCusAssumptions.h"
#include "model/clsCustomer.h"
#include "model/clsQuote.h"
#include "model/clsTVN.h"
#include "runtime/num/Format.h"
#include "runtime/num/Parse.h"
#include "runtime/num/Rounding.h"

#include <functional>

namespace {

using Option = OptionButtonsPort::Option;

// What an offer is worked out from; each figure is asked for afresh at every use.
struct Inputs {
    std::function<double()> ER, EE, variance, employerDifference, employeeDifference;
};

// The statements of a block, in the order an offer takes them.
enum class Step {
    Frame,
    TableBox,
    Title,
    Texts,
    PoundSigns,
    Period,
    RateTexts,
    SummaryTitles,
    Gross,
    EmployeeRow,
    EmployerRow, // a whole row: label, company car, own car, saving
    RowHeads,    // label and company car of the employee row, then of the employer row
    OwnCars,
    Savings, // the own car, or the saving, of both rows
    Total,
    GrossAnnual,
    HandBack,
    NetPeriod,
    NetLabels,
    NetAnnual, // the net cost and net benefit for the period, their labels, a year
};

struct OfferBlock {
    Option option;
    QString letter;
    QString prefix; // of the block's named rows
    wb::CellRange block;
    wb::CellRange table;
    int employeeRow, employerRow, totalRow;
    QString title;
    QStringList texts;                  // Text1 to Text7
    QString employerRate, employeeRate; // the rate texts, in a block that has them
    QString netCost;
    QString netBenefit;
    // Formulas of the cost table; the own-car ones are followed by an amount.
    QString employeeCo, employerCo, employeeOwn, employerOwn;
    double (*gross)(const Inputs&);
    double (*employeeOwnAmount)(const Inputs&, double gross);
    std::vector<Step> steps;
};

wb::CellRange Range(int firstRow, int firstCol, int lastRow, int lastCol) {
    return wb::CellRange{{firstRow, firstCol}, {lastRow, lastCol}};
}

double OfferedWorth(const Inputs& in, double gross) {
    return gross * in.EE();
}

const QString kHowMuch = QStringLiteral("How much could be paid?");
const QString kWorthLess =
    QStringLiteral("Each £1 received by the employee will be worth less than £1 after tax and NI.");

const OfferBlock kOptionB{
    Option::B,
    QStringLiteral("B"),
    QStringLiteral("SmOptB"),
    Range(47, 2, 73, 8),
    Range(59, 3, 65, 7),
    63,
    64,
    65,
    QStringLiteral("Move to Own Car with No Additional Cost to the Employee (Employee parity)"),
    {QStringLiteral("This can be achieved by paying the employee just sufficient gross cash alternative to "
                    "ensure that the "),
     QStringLiteral("employee's costs for running either car are identical."), kHowMuch,
     QStringLiteral(
         "Each £1 paid by the employer will cost less than £1 because of tax relief (but also 'ers "
         "NI is payable)"),
     kWorthLess,
     QStringLiteral("The following table shows a revised summary that places the employee in a no worse "
                    "position when moving to"),
     QStringLiteral("an Own Car.")},
    {},
    {}, // no rate texts
    QStringLiteral("The net  cost to the employer of this payment is"),
    QStringLiteral("The net benefit to the employee of this payment is"),
    QStringLiteral("=+E31"),
    QStringLiteral("=+E32"),
    QStringLiteral("=+F31-"),
    QStringLiteral("=+F32+"),
    [](const Inputs& in) { return rt::CheckedDivide(in.variance(), in.EE()); },
    // the employee's extra cost itself: the offer makes it good exactly
    [](const Inputs& in, double) { return in.variance(); },
    {Step::Frame, Step::TableBox, Step::Title, Step::Texts, Step::PoundSigns, Step::Period,
     Step::SummaryTitles, Step::EmployeeRow, Step::Gross, Step::EmployerRow, Step::Total, Step::GrossAnnual,
     Step::HandBack, Step::NetPeriod, Step::NetLabels, Step::NetAnnual}};

const OfferBlock kOptionC{
    Option::C,
    QStringLiteral("C"),
    QStringLiteral("SmOptC"),
    Range(81, 2, 109, 8),
    Range(95, 3, 101, 7),
    99,
    100,
    101,
    QStringLiteral("Move to Own Car with no additional cost to the Employer (Employer parity)"),
    {QStringLiteral("This can be achieved by paying the employee just sufficient gross cash alternative to "
                    "ensure that the"),
     QStringLiteral("employer costs for running either car are identical."), kHowMuch,
     QStringLiteral("Each £1 paid by the employer will cost less than £1 because of tax relief (but also "
                    "employer's NI is payable)"),
     kWorthLess,
     QStringLiteral("The following table shows a revised summary that places the employer in a no worse "
                    "position when moving to"),
     QStringLiteral("an Own Car.")},
    {},
    {}, // no rate texts
    QStringLiteral("The cost to the employer of this payment is"),
    QStringLiteral("The net benefit to the employee of this benefit is"),
    QStringLiteral("=+E63"),
    QStringLiteral("=+E64"),
    QStringLiteral("=+F31-"),
    QStringLiteral("=+F32+"),
    [](const Inputs& in) { return rt::CheckedDivide(in.employerDifference(), in.ER()); },
    OfferedWorth,
    {Step::Frame, Step::TableBox, Step::Title, Step::Texts, Step::SummaryTitles, Step::PoundSigns,
     Step::Period, Step::Gross, Step::EmployeeRow, Step::EmployerRow, Step::Total, Step::GrossAnnual,
     Step::HandBack, Step::NetPeriod, Step::NetLabels, Step::NetAnnual}};

const OfferBlock kOptionD{
    Option::D,
    QStringLiteral("D"),
    QStringLiteral("SmOpt"),
    Range(112, 2, 141, 8),
    Range(127, 3, 133, 7),
    131,
    132,
    133,
    QStringLiteral("Move to Own Car and share the savings equally between Employer & Employee"),
    {QStringLiteral(
         "The results shown above indicate that there is an overall saving to be achieved by choosing "),
     QStringLiteral("an Own Car in preference to a Company Car."),
     QStringLiteral("However this is not beneficial to the employee."),
     QStringLiteral("A 'Gross Cash Alternative' could be paid to the employee to encourage this option."),
     kHowMuch,
     QStringLiteral("The following table shows a revised summary that shares the total achievable saving "
                    "equally between the"),
     QStringLiteral("employer and the employee")},
    QStringLiteral(
        "Each £1 paid by the employer will cost less than £1 because of tax relief (but also employers NI is "
        "payable)"),
    QStringLiteral(
        "Each £1 received by the employee will be worth £%1 after tax and NI."), // what £1 is worth
    QStringLiteral("The net cost to the employer of this payment is"),
    QStringLiteral("The net benefit to the employee of this payment is"),
    QStringLiteral("=E99"),
    QStringLiteral("=E100"),
    QStringLiteral("=F31-"),
    QStringLiteral("=F32+"),
    [](const Inputs& in) {
        return rt::CheckedDivide(in.employerDifference() + in.employeeDifference(), in.ER() + in.EE());
    },
    OfferedWorth,
    {Step::Frame, Step::TableBox, Step::Title, Step::Texts, Step::PoundSigns, Step::Period, Step::RateTexts,
     Step::SummaryTitles, Step::RowHeads, Step::Gross, Step::OwnCars, Step::Savings, Step::Total,
     Step::GrossAnnual, Step::HandBack, Step::NetLabels, Step::NetPeriod, Step::NetAnnual}};

enum class Edge { Left, Top, Bottom, Right };

void SetEdge(wb::Worksheet& ws, const wb::CellRange& range, Edge edge, wb::BorderLine line) {
    const wb::Border border{line, 0};
    for (int row = range.first.row; row <= range.last.row; ++row)
        for (int col = range.first.col; col <= range.last.col; ++col) {
            const bool on = (edge == Edge::Left && col == range.first.col) ||
                            (edge == Edge::Right && col == range.last.col) ||
                            (edge == Edge::Top && row == range.first.row) ||
                            (edge == Edge::Bottom && row == range.last.row);
            if (!on)
                continue;
            wb::CellStyle style = ws.Style(row, col);
            (edge == Edge::Left     ? style.left
             : edge == Edge::Top    ? style.top
             : edge == Edge::Bottom ? style.bottom
                                    : style.right) = border;
            ws.SetStyle(row, col, style);
        }
}

void Interior(wb::Worksheet& ws, const wb::CellRange& range, uint32_t colour) {
    for (int row = range.first.row; row <= range.last.row; ++row)
        for (int col = range.first.col; col <= range.last.col; ++col) {
            wb::CellStyle style = ws.Style(row, col);
            style.fill = colour;
            ws.SetStyle(row, col, style);
        }
}

// One block, its statements in the order the option takes them.
class BlockWriter {
public:
    BlockWriter(const OfferBlock& block, std::function<wb::Worksheet&()> sheet, calc::ResumeSteps& step)
        : b_(block), sheet_(std::move(sheet)), step_(step) {}

    void Text(const QString& suffix, int col, const QString& text) {
        step_([&] { sheet_().Enter(Row(suffix), col, text); });
    }
    void Number(const QString& suffix, int col, const std::function<double()>& value) {
        step_([&] {
            const double v = value();
            sheet_().SetNumber(Row(suffix), col, v);
        });
    }
    void Frame() {
        for (Edge edge : {Edge::Left, Edge::Top, Edge::Bottom, Edge::Right})
            step_([&] { SetEdge(sheet_(), b_.block, edge, wb::BorderLine::Thin); });
    }
    void TableBox() {
        step_([&] { Interior(sheet_(), b_.table, 0xFFFFFF); });
        for (Edge edge : {Edge::Left, Edge::Top, Edge::Bottom, Edge::Right})
            step_([&] { SetEdge(sheet_(), b_.table, edge, wb::BorderLine::Medium); });
    }
    void TotalLine() {
        step_([&] {
            SetEdge(sheet_(), Range(b_.totalRow, 5, b_.totalRow, 7), Edge::Top, wb::BorderLine::Thin);
        });
    }
    void Title() {
        Text(QStringLiteral("Title"), 2, b_.letter);
        Text(QStringLiteral("Title"), 3, b_.title);
    }
    void Texts() {
        for (int i = 0; i < b_.texts.size(); ++i)
            Text(QStringLiteral("Text%1").arg(i + 1), 3, b_.texts[i]);
    }
    void PoundSigns() {
        for (int col : {5, 6, 7})
            Text(QStringLiteral("PoundSign"), col, QStringLiteral("£"));
    }
    void Period() {
        Text(QStringLiteral("Period"), 6, QStringLiteral("Entire Period"));
        Text(QStringLiteral("Period"), 7, QStringLiteral("Annual Rate"));
    }
    void RateTexts(const Inputs& in) {
        Text(QStringLiteral("EmployerRate"), 3, b_.employerRate);
        step_([&] {
            sheet_().Enter(Row(QStringLiteral("EmployeeRate")), 3,
                           b_.employeeRate.arg(rt::Format(in.EE(), QStringLiteral("0.00"))));
        });
    }
    void SummaryTitles() {
        Text(QStringLiteral("SummaryTitle"), 3, QStringLiteral("Summary of Costs"));
        Text(QStringLiteral("SummaryTitle"), 5, QStringLiteral("Costs"));
        Text(QStringLiteral("SummaryTitle"), 6, QStringLiteral("Costs"));
        Text(QStringLiteral("SummaryTitle"), 7, QStringLiteral("Own Car"));
        Text(QStringLiteral("SummaryTitle2"), 5, QStringLiteral("Co Car"));
        Text(QStringLiteral("SummaryTitle2"), 6, QStringLiteral("Own Car"));
        Text(QStringLiteral("SummaryTitle2"), 7, QStringLiteral("Savings if"));
    }
    void RowLabel(bool employee) {
        Text(employee ? QStringLiteral("EmployeeValues") : QStringLiteral("EmployerValues"), 3,
             employee ? QStringLiteral("Employee Costs") : QStringLiteral("Employer Costs"));
    }
    void CompanyCar(bool employee) { Text(Values(employee), 5, employee ? b_.employeeCo : b_.employerCo); }
    void OwnCar(bool employee, const std::function<double()>& amount) {
        step_([&] {
            const QString formula = (employee ? b_.employeeOwn : b_.employerOwn) + rt::Str(amount());
            sheet_().Enter(Row(Values(employee)), 6, formula);
        });
    }
    void Saving(bool employee) {
        const int row = employee ? b_.employeeRow : b_.employerRow;
        Text(Values(employee), 7, QStringLiteral("=E%1-F%1").arg(row));
    }
    void Total() {
        const QString e = QString::number(b_.employeeRow), r = QString::number(b_.employerRow);
        const QString total = QStringLiteral("Total");
        Text(total, 3, total);
        Text(total, 5, QStringLiteral("=+E") + e + QStringLiteral("+E") + r);
        Text(total, 6, QStringLiteral("=+F") + e + QStringLiteral("+F") + r);
        Text(total, 7, QStringLiteral("=+E%1-F%1").arg(b_.totalRow));
        TotalLine();
    }
    void GrossAnnual(double gross, const std::function<double()>& annual) {
        Text(QStringLiteral("SummaryTitle3"), 3,
             QStringLiteral("The saving has been achieved by paying the employee a"));
        Text(QStringLiteral("SummaryTitle3"), 6, QStringLiteral("£"));
        Text(QStringLiteral("SummaryTitle3"), 7, QStringLiteral("£"));
        Text(QStringLiteral("GrossAnnualValue"), 3, QStringLiteral("Gross Cash Alternative of"));
        Number(QStringLiteral("GrossAnnualValue"), 6, [&] { return gross; });
        Number(QStringLiteral("GrossAnnualValue"), 7, annual);
    }
    // The caption of the option's button and its value in the plan: the annual offer to the penny.
    void HandBack(const std::function<double()>& annual) {
        step_([&] {
            const double a = annual();
            if (OptionButtonsPort* window = OptionButtons())
                window->setOptionCaption(b_.option, QStringLiteral("Option ") + b_.letter +
                                                        QStringLiteral(" - £") +
                                                        rt::Format(a, QStringLiteral("##,0.00")));
        });
        step_([&] {
            const double a = rt::ParseNumber(rt::Format(annual(), QStringLiteral("0.00")));
            clsCusAssumptions& assumptions = gPlanner->Customer().Quote().Assumptions();
            switch (b_.option) {
            case Option::B:
                assumptions.setEmpGrossOptionB(a);
                break;
            case Option::C:
                assumptions.setEmpGrossOptionC(a);
                break;
            default:
                assumptions.setEmpGrossOptionD(a);
                break;
            }
        });
    }
    void NetLabels() {
        Text(QStringLiteral("NetCostEmployer"), 3, b_.netCost);
        Text(QStringLiteral("NetBenefitEmployee"), 3, b_.netBenefit);
    }

    // The whole block, its steps in the offer's order. A gross that cannot be worked out stays 0 and the
    // block is filled from 0.
    void Write(const Inputs& in, const std::function<double(double)>& perYear) {
        double gross = 0;
        auto annual = [&] { return perYear(gross); };
        // What the offer adds to each own-car cost: its worth to the employee, its cost to the employer.
        auto ownCar = [&](bool employee) {
            OwnCar(employee, [&] { return employee ? b_.employeeOwnAmount(in, gross) : gross * in.ER(); });
        };
        auto row = [&](bool employee) {
            RowLabel(employee);
            CompanyCar(employee);
            ownCar(employee);
            Saving(employee);
        };
        auto net = [&](int col, const std::function<double(double)>& asShown) {
            Number(QStringLiteral("NetCostEmployer"), col, [&] { return asShown(gross * in.ER()); });
            Number(QStringLiteral("NetBenefitEmployee"), col, [&] { return asShown(gross * in.EE()); });
        };
        for (Step s : b_.steps) {
            switch (s) {
            case Step::Frame:
                Frame();
                break;
            case Step::TableBox:
                TableBox();
                break;
            case Step::Title:
                Title();
                break;
            case Step::Texts:
                Texts();
                break;
            case Step::PoundSigns:
                PoundSigns();
                break;
            case Step::Period:
                Period();
                break;
            case Step::RateTexts:
                RateTexts(in);
                break;
            case Step::SummaryTitles:
                SummaryTitles();
                break;
            case Step::Gross:
                step_([&] { gross = b_.gross(in); });
                break;
            case Step::EmployeeRow:
                row(true);
                break;
            case Step::EmployerRow:
                row(false);
                break;
            case Step::RowHeads:
                for (bool employee : {true, false}) {
                    RowLabel(employee);
                    CompanyCar(employee);
                }
                break;
            case Step::OwnCars:
                ownCar(true);
                ownCar(false);
                break;
            case Step::Savings:
                Saving(true);
                Saving(false);
                break;
            case Step::Total:
                Total();
                break;
            case Step::GrossAnnual:
                GrossAnnual(gross, annual);
                break;
            case Step::HandBack:
                HandBack(annual);
                break;
            case Step::NetPeriod:
                net(6, [](double amount) { return amount; });
                break;
            case Step::NetLabels:
                NetLabels();
                break;
            case Step::NetAnnual:
                net(7, perYear);
                break;
            }
        }
    }

private:
    static QString Values(bool employee) {
        return employee ? QStringLiteral("EmployeeValues") : QStringLiteral("EmployerValues");
    }
    int Row(const QString& suffix) { return sheet_().Row(b_.prefix + suffix); }

    const OfferBlock& b_;
    std::function<wb::Worksheet&()> sheet_;
    calc::ResumeSteps& step_;
};

} // namespace

void ReportEngine::CreateOptimisation(int16_t taxYear) {
    calc::ResumeSteps step(QStringLiteral("CreateOptimisation"));
    SummaryFiguresPort& figures = SummaryFigures();
    auto sheet = [this]() -> wb::Worksheet& { return ExcelApp().ActiveSheet(); };
    const Inputs inputs{[&] { return figures.EmployerRate(taxYear); }, [&] { return figures.EmployeeRate(); },
                        [] { return Report().OptCEmployeeVariance(); },
                        [] { return Report().OptEmployerDifference(); },
                        [] { return Report().OptEmployeeDifference(); }};
    auto perYear = [&](double amount) {
        return rt::CheckedDivide(amount, figures.PeriodDaysOn365Basis()) * 365;
    };

    step([&] { ExcelApp().Select(QStringLiteral("Summary")); });
    for (const OfferBlock* offer : {&kOptionB, &kOptionC, &kOptionD})
        BlockWriter(*offer, sheet, step).Write(inputs, perYear);
}

// The three alternative gross cash offers below the summary: B leaves the employee's costs no higher with
// the own car, C the employer's, D shares what is left of the saving equally. Each block restates the cost
// table with the offer paid, as the figures come out when they are run again with it, and hands the offer
// to the plan and to the plan entry window's option buttons. Every statement runs on its own: a failing
// one shows the builder's box and the next one still runs.

#include "report/CashOffers.h"
#include "report/ReportEngine.h"
#include "report/SummaryPorts.h"
#include "report/workbook/CellRef.h"

#include "calc/EngineErrors.h"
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

// What every block is written from.
struct Inputs {
    const offers::SharedOffers& offers;
    std::function<double()> days; // of the period, asked afresh at each use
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
    Shared, // what tax and NI take of the combined saving, and what each side keeps
    SummaryTitles,
    EmployeeRow,
    EmployerRow, // a whole row: label, company car, own car, saving
    RowHeads,    // label and company car of the employee row, then of the employer row
    OwnCars,
    Savings, // the own car, or the saving, of both rows
    Total,
    GrossAnnual,
    NewCash, // the cash alternative the offer makes
    HandBack,
    NetPeriod,
    NetLabels,
    NetAnnual, // the net cost and net benefit for the period, their labels, a year
};

// Where a block lies is said in the template: its frame <prefix>Block, its cost table <prefix>Table and its
// rows by name; its formulas read the summary's cost table by the names of its cells.
struct OfferBlock {
    Option option;
    QString letter;
    QString prefix; // of the block's names
    QString title;
    QStringList texts;                  // Text1 to Text7
    QString employerRate, employeeRate; // the rate texts, in a block that has them
    QString netCost;
    QString netBenefit;
    QString lead; // of the cost table's formulas: "=+" or "="
    offers::Cash offers::SharedOffers::*cash;
    std::vector<Step> steps;
};

// Filled in with what a pound of the extra cash costs the employer and is worth to the employee.
const QString kEmployerCost =
    QStringLiteral("Each £1 paid costs the employer £{cost} after tax relief, employer's NI included.");
const QString kEmployeeWorth =
    QStringLiteral("Each £1 received by the employee will be worth £{worth} after tax and NI.");
const QString kHowMuch = QStringLiteral("How much could be paid?");

const OfferBlock kOptionB{
    Option::B,
    QStringLiteral("B"),
    QStringLiteral("SmOptB"),
    QStringLiteral("Move to Own Car with No Additional Cost to the Employee (Employee parity)"),
    {QStringLiteral("This can be achieved by paying the employee just sufficient gross cash alternative to "
                    "ensure that the "),
     QStringLiteral("employee's costs for running either car are identical."), kHowMuch, kEmployerCost,
     kEmployeeWorth,
     QStringLiteral("The following table shows a revised summary that places the employee in a no worse "
                    "position when moving to"),
     QStringLiteral("an Own Car.")},
    {},
    {}, // no rate texts
    QStringLiteral("The net  cost to the employer of this payment is"),
    QStringLiteral("The net benefit to the employee of this payment is"),
    QStringLiteral("=+"),
    &offers::SharedOffers::employeeParity,
    {Step::Frame, Step::TableBox, Step::Title, Step::Texts, Step::PoundSigns, Step::Period,
     Step::SummaryTitles, Step::EmployeeRow, Step::EmployerRow, Step::Total, Step::GrossAnnual, Step::NewCash,
     Step::HandBack, Step::NetPeriod, Step::NetLabels, Step::NetAnnual}};

const OfferBlock kOptionC{
    Option::C,
    QStringLiteral("C"),
    QStringLiteral("SmOptC"),
    QStringLiteral("Move to Own Car with no additional cost to the Employer (Employer parity)"),
    {QStringLiteral("This can be achieved by paying the employee just sufficient gross cash alternative to "
                    "ensure that the"),
     QStringLiteral("employer costs for running either car are identical."), kHowMuch, kEmployerCost,
     kEmployeeWorth,
     QStringLiteral("The following table shows a revised summary that places the employer in a no worse "
                    "position when moving to"),
     QStringLiteral("an Own Car.")},
    {},
    {}, // no rate texts
    QStringLiteral("The cost to the employer of this payment is"),
    QStringLiteral("The net benefit to the employee of this benefit is"),
    QStringLiteral("=+"), // the company car's costs of this block's own run, which may differ from B's
    &offers::SharedOffers::employerParity,
    {Step::Frame, Step::TableBox, Step::Title, Step::Texts, Step::SummaryTitles, Step::PoundSigns,
     Step::Period, Step::EmployeeRow, Step::EmployerRow, Step::Total, Step::GrossAnnual, Step::NewCash,
     Step::HandBack, Step::NetPeriod, Step::NetLabels, Step::NetAnnual}};

const OfferBlock kOptionD{
    Option::D,
    QStringLiteral("D"),
    QStringLiteral("SmOpt"),
    QStringLiteral("Move to Own Car and share the savings equally between Employer & Employee"),
    {QStringLiteral(
         "The results shown above indicate that there is an overall saving to be achieved by choosing "),
     QStringLiteral("an Own Car in preference to a Company Car."),
     QStringLiteral("However this is not beneficial to the employee."),
     QStringLiteral("A 'Gross Cash Alternative' could be paid to the employee to encourage this option."),
     kHowMuch,
     QStringLiteral("The following table shows a revised summary that shares equally between the employer "
                    "and the employee"),
     QStringLiteral("what is left of the combined saving once tax and NI on the extra cash are paid.")},
    kEmployerCost,
    kEmployeeWorth,
    QStringLiteral("The net cost to the employer of this payment is"),
    QStringLiteral("The net benefit to the employee of this payment is"),
    QStringLiteral("="),
    &offers::SharedOffers::equalShares,
    {Step::Frame, Step::TableBox, Step::Title, Step::Texts, Step::PoundSigns, Step::Period, Step::RateTexts,
     Step::Shared, Step::SummaryTitles, Step::RowHeads, Step::OwnCars, Step::Savings, Step::Total,
     Step::GrossAnnual, Step::NewCash, Step::HandBack, Step::NetLabels, Step::NetPeriod, Step::NetAnnual}};

QString Money(double amount) {
    return rt::Format(amount, QStringLiteral("##,0.00"));
}

// A formula followed by an amount, as the spreadsheet reads a typed one; 0 adds nothing.
QString WithAmount(const QString& formula, double amount) {
    return formula + rt::Str(amount);
}
QString Plus(const QString& formula, double amount) {
    if (amount == 0)
        return formula;
    return amount > 0 ? formula + QStringLiteral("+") + rt::Str(amount)
                      : formula + QStringLiteral("-") + rt::Str(-amount);
}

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
    BlockWriter(const OfferBlock& block, const Inputs& in, std::function<wb::Worksheet&()> sheet,
                calc::ResumeSteps& step)
        : b_(block), in_(in), cash_(in.offers.*block.cash), sheet_(std::move(sheet)), step_(step) {}

    void Text(const QString& suffix, int col, const QString& text) {
        step_([&] { sheet_().Enter(Row(suffix), col, text); });
    }
    // Money: the cell holds the pence it shows.
    void Number(const QString& suffix, int col, const std::function<double()>& value) {
        step_([&] {
            const double v = rt::Pence(value());
            sheet_().SetNumber(Row(suffix), col, v);
        });
    }
    // A text with what a pound of this block's own extra cash costs the employer and is worth to the
    // employee, as the figures run with it came out.
    void RatedText(const QString& suffix, const QString& text) {
        step_([&] {
            QString filled = text;
            if (filled.contains(QStringLiteral("{cost}")))
                filled.replace(QStringLiteral("{cost}"), PerPound(EmployerCost(cash_)));
            if (filled.contains(QStringLiteral("{worth}")))
                filled.replace(QStringLiteral("{worth}"), PerPound(EmployeeWorth(cash_)));
            sheet_().Enter(Row(suffix), 3, filled);
        });
    }
    void Frame() {
        for (Edge edge : {Edge::Left, Edge::Top, Edge::Bottom, Edge::Right})
            step_([&] { SetEdge(sheet_(), Named(QStringLiteral("Block")), edge, wb::BorderLine::Thin); });
    }
    void TableBox() {
        step_([&] { Interior(sheet_(), Named(QStringLiteral("Table")), 0xFFFFFF); });
        for (Edge edge : {Edge::Left, Edge::Top, Edge::Bottom, Edge::Right})
            step_([&] { SetEdge(sheet_(), Named(QStringLiteral("Table")), edge, wb::BorderLine::Medium); });
    }
    void TotalLine() {
        step_([&] {
            const int total = Row(QStringLiteral("Total"));
            SetEdge(sheet_(), wb::CellRange{{total, 5}, {total, 7}}, Edge::Top, wb::BorderLine::Thin);
        });
    }
    void Title() {
        Text(QStringLiteral("Title"), 2, b_.letter);
        Text(QStringLiteral("Title"), 3, b_.title);
    }
    void Texts() {
        for (int i = 0; i < b_.texts.size(); ++i)
            RatedText(QStringLiteral("Text%1").arg(i + 1), b_.texts[i]);
    }
    void PoundSigns() {
        for (int col : {5, 6, 7})
            Text(QStringLiteral("PoundSign"), col, QStringLiteral("£"));
    }
    void Period() {
        Text(QStringLiteral("Period"), 6, QStringLiteral("Entire Period"));
        Text(QStringLiteral("Period"), 7, QStringLiteral("Annual Rate"));
    }
    void RateTexts() {
        RatedText(QStringLiteral("EmployerRate"), b_.employerRate);
        RatedText(QStringLiteral("EmployeeRate"), b_.employeeRate);
    }
    // The combined saving of the summary, what tax and NI on the extra cash take of it and what each side
    // keeps.
    void Shared() {
        const offers::Totals& before = in_.offers.atInUse;
        const offers::Totals& after = cash_.totals;
        const double combined = before.EmployeeSaving() + before.EmployerSaving();
        const double kept = after.EmployeeSaving() + after.EmployerSaving();
        const double taken = combined - kept;
        Text(QStringLiteral("Shared"), 3,
             taken >= 0
                 ? QStringLiteral("Tax and NI on the extra cash take £") + Money(taken) +
                       QStringLiteral(" of the combined saving of £") + Money(combined) + QStringLiteral(";")
                 : QStringLiteral("With the extra cash the combined saving of £") + Money(combined) +
                       QStringLiteral(" becomes £") + Money(kept) + QStringLiteral(";"));
        Text(QStringLiteral("Shared2"), 3,
             QStringLiteral("the employer keeps £") + Money(after.EmployerSaving()) +
                 QStringLiteral(" and the employee £") + Money(after.EmployeeSaving()) + QStringLiteral("."));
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
    // A company car taxed on the cash given up for it costs more as the cash grows.
    void CompanyCar(bool employee) {
        step_([&] {
            const offers::Totals& before = in_.offers.atInUse;
            const offers::Totals& after = cash_.totals;
            const QString summary =
                employee ? QStringLiteral("SmEmployeeCC") : QStringLiteral("SmEmployerCC");
            const double change =
                employee ? after.employeeCC - before.employeeCC : after.employerCC - before.employerCC;
            sheet_().Enter(Row(Values(employee)), 5, Plus(b_.lead + SummaryCell(summary), change));
        });
    }
    // The own car's costs less what the offer is worth to the employee, plus what it costs the employer.
    void OwnCar(bool employee) {
        step_([&] {
            const QString formula =
                employee ? WithAmount(b_.lead + SummaryCell(QStringLiteral("SmEmployeeCO")) + u'-',
                                      EmployeeWorth(cash_))
                         : WithAmount(b_.lead + SummaryCell(QStringLiteral("SmEmployerCO")) + u'+',
                                      EmployerCost(cash_));
            sheet_().Enter(Row(Values(employee)), 6, formula);
        });
    }
    void Saving(bool employee) {
        step_([&] {
            const int row = Row(Values(employee));
            sheet_().Enter(row, 7, u'=' + wb::A1(row, 5) + u'-' + wb::A1(row, 6));
        });
    }
    void Total() {
        const QString total = QStringLiteral("Total");
        Text(total, 3, total);
        step_([&] {
            const int e = Row(Values(true)), r = Row(Values(false));
            sheet_().Enter(Row(total), 5, QStringLiteral("=+") + wb::A1(e, 5) + u'+' + wb::A1(r, 5));
        });
        step_([&] {
            const int e = Row(Values(true)), r = Row(Values(false));
            sheet_().Enter(Row(total), 6, QStringLiteral("=+") + wb::A1(e, 6) + u'+' + wb::A1(r, 6));
        });
        step_([&] {
            const int t = Row(total);
            sheet_().Enter(t, 7, QStringLiteral("=+") + wb::A1(t, 5) + u'-' + wb::A1(t, 6));
        });
        TotalLine();
    }
    // The extra cash, for the period and a year.
    void GrossAnnual() {
        Text(QStringLiteral("SummaryTitle3"), 3,
             QStringLiteral("The saving has been achieved by paying the employee an extra"));
        Text(QStringLiteral("SummaryTitle3"), 6, QStringLiteral("£"));
        Text(QStringLiteral("SummaryTitle3"), 7, QStringLiteral("£"));
        Text(QStringLiteral("GrossAnnualValue"), 3, QStringLiteral("Gross Cash Alternative of"));
        Number(QStringLiteral("GrossAnnualValue"), 6, [&] { return cash_.increase / 365 * in_.days(); });
        Number(QStringLiteral("GrossAnnualValue"), 7, [&] { return cash_.increase; });
    }
    // The cash alternative the employee then gets: what choosing the option puts in the plan.
    void NewCash() {
        Text(QStringLiteral("NewCash"), 3, QStringLiteral("which makes the Gross Cash Alternative"));
        Number(QStringLiteral("NewCash"), 6, [&] { return cash_.annual / 365 * in_.days(); });
        Number(QStringLiteral("NewCash"), 7, [&] { return cash_.annual; });
    }
    // The caption of the option's button, the cash alternative it gives, and the plan's value of the
    // offer, the extra cash the button adds to the original.
    void HandBack() {
        step_([&] {
            if (OptionButtonsPort* window = OptionButtons())
                window->setOptionCaption(b_.option, QStringLiteral("Option ") + b_.letter +
                                                        QStringLiteral(" - £") + Money(cash_.annual));
        });
        step_([&] {
            const double a = rt::ParseNumber(rt::Format(cash_.increase, QStringLiteral("0.00")));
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

    void Write() {
        auto row = [&](bool employee) {
            RowLabel(employee);
            CompanyCar(employee);
            OwnCar(employee);
            Saving(employee);
        };
        auto net = [&](int col, const std::function<double(double)>& asShown) {
            Number(QStringLiteral("NetCostEmployer"), col, [&] { return asShown(EmployerCost(cash_)); });
            Number(QStringLiteral("NetBenefitEmployee"), col, [&] { return asShown(EmployeeWorth(cash_)); });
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
                RateTexts();
                break;
            case Step::Shared:
                Shared();
                break;
            case Step::SummaryTitles:
                SummaryTitles();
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
                OwnCar(true);
                OwnCar(false);
                break;
            case Step::Savings:
                Saving(true);
                Saving(false);
                break;
            case Step::Total:
                Total();
                break;
            case Step::GrossAnnual:
                GrossAnnual();
                break;
            case Step::NewCash:
                NewCash();
                break;
            case Step::HandBack:
                HandBack();
                break;
            case Step::NetPeriod:
                net(6, [](double amount) { return amount; });
                break;
            case Step::NetLabels:
                NetLabels();
                break;
            case Step::NetAnnual:
                net(7, [&](double amount) { return rt::CheckedDivide(amount, in_.days()) * 365; });
                break;
            }
        }
    }

private:
    // What the offer adds to the employer's own-car costs, and takes off the employee's.
    double EmployerCost(const offers::Cash& cash) const {
        return cash.totals.employerCO - in_.offers.atInUse.employerCO;
    }
    double EmployeeWorth(const offers::Cash& cash) const {
        return in_.offers.atInUse.employeeCO - cash.totals.employeeCO;
    }
    // An amount for each pound of the block's extra cash over the period, to the penny.
    QString PerPound(double amount) const {
        return rt::Format(rt::CheckedDivide(amount, cash_.increase / 365 * in_.days()),
                          QStringLiteral("0.00"));
    }
    static QString Values(bool employee) {
        return employee ? QStringLiteral("EmployeeValues") : QStringLiteral("EmployerValues");
    }
    int Row(const QString& suffix) { return sheet_().Row(b_.prefix + suffix); }
    wb::CellRange Named(const QString& suffix) { return sheet_().Range(b_.prefix + suffix); }
    // A cell of the summary's cost table, by its name: "E31".
    QString SummaryCell(const QString& name) {
        const wb::CellRef at = sheet_().Range(name).first;
        return wb::A1(at.row, at.col);
    }

    const OfferBlock& b_;
    const Inputs& in_;
    const offers::Cash& cash_;
    std::function<wb::Worksheet&()> sheet_;
    calc::ResumeSteps& step_;
};

} // namespace

void ReportEngine::CreateOptimisation(const offers::SharedOffers& offers) {
    calc::ResumeSteps step(QStringLiteral("CreateOptimisation"));
    SummaryFiguresPort& figures = SummaryFigures();
    auto sheet = [this]() -> wb::Worksheet& { return ExcelApp().ActiveSheet(); };
    const Inputs inputs{offers, [&] { return figures.PeriodDaysOn365Basis(); }};

    step([&] { ExcelApp().Select(QStringLiteral("Summary")); });
    for (const OfferBlock* offer : {&kOptionB, &kOptionC, &kOptionD})
        BlockWriter(*offer, inputs, sheet, step).Write();
}

#pragma once

// What the two cost sheets ("Employee" and "Employer") share: the walk over the tax years of the plan's
// period, the year columns of the company-car and own-car blocks, the forms of the values written, the
// workings comments and their tidying, the header line, and the error box after which the run goes on.
//
// A builder describes its sheet (CostSheetLayout) and its own steps, and writes its rows through the frame:
//     report::CostSheetFrame frame(ExcelApp(), layout, withComments);
//     frame.Run({.writeYear = [&] {
//         frame.Money(u"Insurance1"_s, report::Block::OwnCar, [&] { return calc.EeCarInsurance(); });
//         frame.Comment(u"Insurance1"_s, report::Block::OwnCar, [&] { return rep.CommX(); });
//     }});
// Every write is one statement: its figure is read inside it, and a failure (a missing named cell, a
// failing read, a division by zero) shows the box "Error occurred at property <builder>- <description>"
// and leaves that cell as it was.

#include "report/workbook/Workbook.h"

#include <QString>

#include <cstdint>
#include <functional>

class clsCalculations;
class clsCusAssumptions;
class clsReport;
class clsVehicle;

namespace report {

// The two blocks of year columns on the same rows: the company car, and the cash alternative's own car.
enum class Block { CompanyCar, OwnCar };

struct CostSheetLayout {
    QString sheet;      // "Employee"
    QString builder;    // named in the error box, "CreatEmployeeReport"
    QString headerName; // the named cell whose row takes the header line
    QString preparedBy; // "Prepared by "
    QString refLabel;   // "     Ref:"
    // The tidying of the sheet's comments at the end of a run.
    float commentWidth = 200;
    float commentHeight = 50;
    bool heightOnlyRaised = false;    // true: only a comment lower than commentHeight is set to it
    bool tidyWithoutComments = false; // true: tidy also in a run without comments
};

class CostSheetFrame {
public:
    CostSheetFrame(wb::Workbook& book, CostSheetLayout layout, bool withComments);
    CostSheetFrame(const CostSheetFrame&) = delete;
    CostSheetFrame& operator=(const CostSheetFrame&) = delete;

    struct Steps {
        std::function<void()> prepare;     // after the first mileage costs, before the year loop
        std::function<void()> yearCounted; // in each year of the period, right after it is counted
        std::function<void()> writeYear;   // the sheet's rows of the current year
        std::function<void()> passes;      // after the year loop, before the header line
    };
    // The whole run. A workbook without the sheet raises to the caller; everything after that is
    // handled statement by statement. The car's tax-year selection is left at 1.
    void Run(const Steps& steps);

    // For passes: selects each year of the period on the car in turn (1 to the years counted) and runs
    // body with that year's columns current.
    void ForEachActiveYear(const std::function<void(int16_t year)>& body);

    // A pass: the depreciation of one block's car, year after year from its starting value (its book
    // value, or for a car already owned at the start of the period its book value then).
    struct Depreciation {
        QString name;
        Block block;
        std::function<bool()> applies; // false: the car is not depreciated
        bool employeesCar;             // whose book value it starts from
        std::function<double()> laterAccessories;
    };
    void DepreciationPass(const Depreciation& pass);

    bool WithComments() const { return withComments_; }
    int16_t Year() const { return year_; }
    // Year column of the n-th tax year of the period: D (3 + n) for the company car, Q (16 + n) for the
    // own car, whatever the number of tax years.
    static int Column(Block block, int16_t n);

    // One statement: a failure shows the sheet's box and the run goes on.
    void Do(const std::function<void()>& statement);
    // A condition: true when it holds, and also when reading it failed (the box is shown), so the
    // statements it guards still run.
    bool When(const std::function<bool()>& condition);

    // Cell writes into the current year's column of a block.
    void Money(const QString& name, Block block, const std::function<double()>& figure);
    void MoneySingle(const QString& name, Block block, const std::function<float()>& figure);
    void Deduction(const QString& name, Block block, const std::function<double()>& figure);
    void Prefill(const QString& name, Block block);       // "0.00"
    void NotApplicable(const QString& name, Block block); // "X"
    void PoundSign(const QString& name, Block block);     // "£"
    void Label(const QString& name, Block block, const QString& text);
    void TaxYearLabel(const QString& name, Block block); // the selected year's name, read for the cell
    void Number(const QString& name, Block block, const std::function<double()>& figure);
    // The total the template gives the named cell, as a formula over the rows it names where they are now.
    void Total(const QString& name, Block block);
    // Any text, as the spreadsheet takes an assigned text.
    void Enter(const QString& name, Block block, const std::function<QString()>& text);

    // The workings comment of a cell just written: only with comments, and only when the text is not
    // empty unless evenWhenEmpty; the text is read again for the comment.
    void Comment(const QString& name, Block block, const std::function<QString()>& text,
                 bool evenWhenEmpty = false);
    // The comment on a cell of the current year; raises 91 when it has none.
    wb::Comment& CommentOn(const QString& name, Block block);

    // Value forms: money "#,0.00"; a deduction is money with its sign turned ("-" before a positive
    // figure; a negative figure becomes its plain amount, so the spreadsheet still reads a number).
    static QString MoneyText(double value);
    static QString MoneyText(float value);
    static QString DeductionText(double value);
    // Signed: a sign text ("-" for an allowance, "+" for a charge) before the money text; a negative
    // figure keeps the cell a number ("-" takes its sign off, "+" gives way to its own "-").
    static QString SignedText(const QString& sign, double value);

    // The row of a named cell of the sheet, looked up at every write.
    static int RowOf(const wb::Worksheet& ws, const QString& name);
    // Page breaks so that each section (a heading, its label bold without the rule over a total, and the
    // rows under it) starts a page rather than split from its heading; rows repeated at the top of each
    // page take their room again on every page after the first.
    static void KeepHeadingsWithTheirRows(wb::Worksheet& ws);

    // The plan's engine, report object, car and assumptions; each raises 91 without a plan object.
    static clsCalculations& Calc();
    static clsReport& Rep();
    static clsVehicle& Car();
    static clsCusAssumptions& Plan();

private:
    wb::Worksheet& Sheet();
    void Write(const QString& name, Block block, const std::function<void(wb::Worksheet&, int, int)>& put);
    // The sheet prints only the plan's own years, as large as the page takes them.
    void PrintOwnYears();
    void HeaderLine();
    void TidyComments();

    wb::Workbook& book_;
    CostSheetLayout layout_;
    bool withComments_;
    int16_t year_ = 1;
    int16_t activeYears_ = 0;
    wb::Worksheet* sheet_ = nullptr;
};

// The short names the builders' rows read the plan through.
inline clsCalculations& calc() {
    return CostSheetFrame::Calc();
}
inline clsReport& rep() {
    return CostSheetFrame::Rep();
}
inline clsVehicle& car() {
    return CostSheetFrame::Car();
}
inline clsCusAssumptions& plan() {
    return CostSheetFrame::Plan();
}

} // namespace report

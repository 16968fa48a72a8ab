#include "report/CostSheetFrame.h"

#include "calc/clsCalculations.h"
#include "calc/clsReport.h"
#include "core/Globals.h"
#include "model/clsCustomer.h"
#include "model/clsFirm.h"
#include "model/clsTVN.h"
#include "model/clsVehicle.h"
#include "report/workbook/SheetError.h"
#include "report/workbook/TextFit.h"
#include "report/workbook/TypedEntry.h"
#include "runtime/app/Clock.h"
#include "runtime/error/RuntimeError.h"
#include "runtime/num/Format.h"
#include "runtime/num/Rounding.h"
#include "runtime/ui/MessageBox.h"

#include <algorithm>
#include <utility>

namespace report {

namespace {

constexpr int ownCarBase = 16;
constexpr int companyCarBase = 3;
// The template has the columns of this many tax years in each block.
constexpr int16_t yearColumns = 10;
// The smallest share of their size the cost sheets' figures (10 pt) print at with both blocks on a page.
constexpr double kSmallestPrint = 0.9;
// Spreadsheet programs lay the columns out up to some 7 % wider than their saved widths (LibreOffice 6 %).
constexpr double kWiderLayout = 100.0 / 93;

} // namespace

int CostSheetFrame::RowOf(const wb::Worksheet& ws, const QString& name) {
    // A .xlsx cannot hold a name that reads as a cell address (Orv1 is column ORV, row 1); the template
    // keeps such a named cell with a trailing underscore.
    if (!ws.HasName(name) && wb::ParseA1(name))
        return ws.Row(name + u'_');
    return ws.Row(name);
}

CostSheetFrame::CostSheetFrame(wb::Workbook& book, CostSheetLayout layout, bool withComments)
    : book_(book), layout_(std::move(layout)), withComments_(withComments) {}

clsCalculations& CostSheetFrame::Calc() {
    if (!gPlanner)
        rt::Raise(rt::errObjectNotSet);
    return gPlanner->Calculations();
}

clsReport& CostSheetFrame::Rep() {
    return Calc().Report();
}

clsVehicle& CostSheetFrame::Car() {
    return Calc().Vehicle();
}

clsCusAssumptions& CostSheetFrame::Plan() {
    return Calc().CusAssumptions();
}

int CostSheetFrame::Column(Block block, int16_t n) {
    return (block == Block::CompanyCar ? companyCarBase : ownCarBase) + n;
}

void CostSheetFrame::Do(const std::function<void()>& statement) {
    try {
        statement();
    } catch (const rt::RuntimeError& e) {
        rt::ui::MsgBox(QStringLiteral("Error occurred at property ") + layout_.builder +
                           QStringLiteral("- ") + e.Description(),
                       rt::ui::Buttons::OKOnly, rt::ui::Icon::Critical, QString::number(e.Number()));
    }
}

bool CostSheetFrame::When(const std::function<bool()>& condition) {
    bool holds = true;
    Do([&] { holds = condition(); });
    return holds;
}

wb::Worksheet& CostSheetFrame::Sheet() {
    if (!sheet_)
        rt::Raise(rt::errObjectNotSet);
    return *sheet_;
}

void CostSheetFrame::Run(const Steps& steps) {
    book_.Select(layout_.sheet);

    Do([] { Calc().FindMileageCost(); });
    if (steps.prepare)
        steps.prepare();

    const int16_t bound = gMaxTaxYearID;
    for (int16_t i = 1; i <= bound; ++i) {
        year_ = i;
        Do([i] { Car().setTaxYearSelector(i); });
        if (When([] { return Car().FromTaxYear() < 1; }))
            continue;
        Do([this] { activeYears_ = rt::CheckedInt16(activeYears_ + 1); });
        if (steps.yearCounted)
            steps.yearCounted();
        Do([this] { sheet_ = &book_.ActiveSheet(); });
        if (steps.writeYear)
            steps.writeYear();
        Do([this] { Sheet().Select(1, 1); });
        sheet_ = nullptr;
    }

    Do([this] { sheet_ = &book_.ActiveSheet(); });
    if (steps.passes)
        steps.passes();
    PrintOwnYears();
    HeaderLine();
    // Once every row has its height.
    Do([this] { KeepHeadingsWithTheirRows(Sheet()); });
    sheet_ = nullptr;
    Do([] { Car().setTaxYearSelector(1); });

    if (withComments_ || layout_.tidyWithoutComments)
        TidyComments();
}

void CostSheetFrame::ForEachActiveYear(const std::function<void(int16_t year)>& body) {
    for (int16_t j = 1; j <= activeYears_; ++j) {
        year_ = j;
        Do([j] { Car().setTaxYearSelector(j); });
        body(j);
    }
}

void CostSheetFrame::DepreciationPass(const Depreciation& pass) {
    if (!When(pass.applies))
        return;
    double start = 0;
    Do([&] { start = Calc().OpeningBookValue(pass.employeesCar); });
    ForEachActiveYear([&](int16_t j) {
        Do([&] { Calc().FindDepreciation(pass.laterAccessories(), start); });
        Money(pass.name, pass.block, [j] { return Calc().DepreciationCost(j); });
        Comment(pass.name, pass.block, [] { return Rep().CommCOEmployeeDepre(); });
    });
}

// --- writes ---------------------------------------------------------------------------------------

void CostSheetFrame::Write(const QString& name, Block block,
                           const std::function<void(wb::Worksheet&, int, int)>& put) {
    Do([&] {
        wb::Worksheet& ws = Sheet();
        put(ws, RowOf(ws, name), Column(block, year_));
    });
}

void CostSheetFrame::Enter(const QString& name, Block block, const std::function<QString()>& text) {
    // The value is read before its cell is looked up, so a figure that stores what later rows read is
    // computed even when its own cell is missing.
    Do([&] {
        const QString value = text();
        wb::Worksheet& ws = Sheet();
        ws.Enter(RowOf(ws, name), Column(block, year_), value);
    });
}

void CostSheetFrame::Money(const QString& name, Block block, const std::function<double()>& figure) {
    Enter(name, block, [&] { return MoneyText(figure()); });
}

void CostSheetFrame::MoneySingle(const QString& name, Block block, const std::function<float()>& figure) {
    Enter(name, block, [&] { return MoneyText(figure()); });
}

void CostSheetFrame::Deduction(const QString& name, Block block, const std::function<double()>& figure) {
    Enter(name, block, [&] { return DeductionText(figure()); });
}

void CostSheetFrame::TaxYearLabel(const QString& name, Block block) {
    Enter(name, block, [] { return Calc().CalcTaxYear(); });
}

void CostSheetFrame::Label(const QString& name, Block block, const QString& text) {
    Enter(name, block, [&] { return text; });
}

void CostSheetFrame::Prefill(const QString& name, Block block) {
    Label(name, block, QStringLiteral("0.00"));
}

void CostSheetFrame::NotApplicable(const QString& name, Block block) {
    Label(name, block, QStringLiteral("X"));
}

void CostSheetFrame::PoundSign(const QString& name, Block block) {
    Label(name, block, QStringLiteral("£"));
}

void CostSheetFrame::Total(const QString& name, Block block) {
    Do([&] {
        wb::Worksheet& ws = Sheet();
        const std::optional<wb::Worksheet::Total> total = ws.TotalOf(name);
        if (!total)
            wb::RaiseSheetError(QStringLiteral("The template gives %1 no total").arg(name));
        const int row = RowOf(ws, name);
        const int col = Column(block, year_);
        const int from = RowOf(ws, total->from);
        // Rows move (blank rows deleted) after the template is read; a block must still end above its total.
        if (!total->negates && from >= row)
            wb::RaiseSheetError(
                QStringLiteral("%1 adds from %2, which is not above it").arg(name, total->from));
        ws.Enter(row, col,
                 total->negates ? QStringLiteral("=-") + wb::A1(from, col)
                                : QStringLiteral("=SUM(%1:%2)").arg(wb::A1(from, col), wb::A1(row - 1, col)));
    });
}

void CostSheetFrame::Number(const QString& name, Block block, const std::function<double()>& figure) {
    Do([&] {
        const double value = figure();
        wb::Worksheet& ws = Sheet();
        ws.SetNumber(RowOf(ws, name), Column(block, year_), value);
    });
}

// --- comments -------------------------------------------------------------------------------------

void CostSheetFrame::Comment(const QString& name, Block block, const std::function<QString()>& text,
                             bool evenWhenEmpty) {
    if (!withComments_)
        return;
    if (!When([&] { return evenWhenEmpty || !text().isEmpty(); }))
        return;
    Write(name, block, [](wb::Worksheet& ws, int row, int col) { ws.AddComment(row, col); });
    Do([&] { CommentOn(name, block).text = text(); });
}

wb::Comment& CostSheetFrame::CommentOn(const QString& name, Block block) {
    wb::Worksheet& ws = Sheet();
    wb::Comment* comment = ws.CommentAt(RowOf(ws, name), Column(block, year_));
    if (!comment)
        rt::Raise(rt::errObjectNotSet);
    return *comment;
}

void CostSheetFrame::TidyComments() {
    std::vector<std::pair<wb::CellRef, wb::Comment*>> comments;
    Do([&] { comments = book_.Worksheets(layout_.sheet).Comments(); });
    for (auto& entry : comments) {
        wb::Comment& c = *entry.second;
        c.width = layout_.commentWidth;
        if (!layout_.heightOnlyRaised || c.height < layout_.commentHeight)
            c.height = layout_.commentHeight;
        c.visible = false;
        c.fontSize = 10;
    }
}

// --- printing -------------------------------------------------------------------------------------

void CostSheetFrame::PrintOwnYears() {
    Do([this] {
        wb::Worksheet& ws = Sheet();
        const int16_t used = std::max<int16_t>(activeYears_, 1);
        if (used < yearColumns)
            for (const Block block : {Block::CompanyCar, Block::OwnCar})
                ws.SetColumnsHidden(Column(block, static_cast<int16_t>(used + 1)), Column(block, yearColumns),
                                    true);
        // Both blocks side by side on the page's width when their figures print at 9 pt or more even where
        // the columns are laid out wider, as the template sets it; more years give each block a page of its
        // own, the labels repeated beside it.
        const auto pixels = [&ws](int from, int to) {
            int px = 0;
            for (int col = from; col <= to; ++col)
                px += wb::ColumnPixels(ws, col);
            return px;
        };
        wb::PageSetup& page = ws.Page();
        const double room = page.PrintableWidth() * 4 / 3;
        const int labels = Column(Block::CompanyCar, 0);
        const int gapFrom = Column(Block::CompanyCar, yearColumns) + 1, gapTo = Column(Block::OwnCar, 0);
        if (room < kSmallestPrint * kWiderLayout * pixels(1, Column(Block::OwnCar, yearColumns))) {
            ws.SetColumnsHidden(gapFrom, gapTo, true);
            page.fitWidth = page.fitHeight = 0;
            page.repeatFirstColumn = 1;
            page.repeatLastColumn = labels;
            page.columnBreaks = {Column(Block::OwnCar, 1)};
            const int widest = std::max(
                pixels(1, gapTo), pixels(1, labels) + pixels(gapTo + 1, Column(Block::OwnCar, yearColumns)));
            // Short of the exact fit: a year pushed off its page would print alone on the next.
            page.scale = std::clamp(static_cast<int>(room / (widest * kWiderLayout) * 100), 10, 100);
        }
    });
}

namespace {

// A row whose year columns hold a figure.
bool HoldsAFigure(const wb::Worksheet& ws, int row) {
    for (int col = CostSheetFrame::Column(Block::CompanyCar, 1); col <= ws.LastColumn(); ++col)
        if (ws.Value(row, col).IsNumber())
            return true;
    return false;
}

// A heading: its label bold, without the rule over a total.
bool IsHeading(const wb::Worksheet& ws, int row) {
    const wb::CellStyle s = ws.Style(row, 2);
    return s.bold && s.top.line == wb::BorderLine::None;
}

// Spreadsheet programs lay rows out a little taller or shorter than one another; pages filled to this
// share of what they hold break where the sheet says, not a row or two later of the program's own.
constexpr double kPageFill = 0.98;

} // namespace

void CostSheetFrame::KeepHeadingsWithTheirRows(wb::Worksheet& ws) {
    // The sheet's sections, each a heading (or a run of them) and the rows under it, start a page rather
    // than split from their heading; one longer than a page breaks where it must.
    const double room = ws.PageRowRoom() * kPageFill;
    const double repeated = ws.RepeatedRowsHeight();
    const int repeatedTo = ws.Page().repeatLastRow;
    if (!(room > repeated))
        return; // a page that holds nothing but its repeated rows: nothing to place
    const int last = ws.LastRow();
    const auto height = [&ws](int row) { return ws.RowHidden(row) ? 0.0 : ws.RowHeight(row); };
    double used = 0;
    int row = 1;
    while (row <= last) {
        // The section from this row: up to the next heading that follows a figure.
        int end = row;
        bool figures = HoldsAFigure(ws, row);
        double tall = height(row);
        while (end + 1 <= last && !(figures && !ws.RowHidden(end + 1) && IsHeading(ws, end + 1))) {
            ++end;
            figures = figures || HoldsAFigure(ws, end);
            tall += height(end);
        }
        if (row > 1 && used > repeated && used + tall > room) {
            ws.SetPageBreak(row, wb::PageBreak::Manual);
            used = row > repeatedTo ? repeated : 0;
        }
        used += tall;
        while (used > room)
            used -= room - repeated; // a section longer than a page runs on
        row = end + 1;
    }
}

// --- header line ----------------------------------------------------------------------------------

namespace {

// A header text wraps within the label columns, so that it prints whole on every page they repeat on.
void WrapWithinLabels(wb::Worksheet& ws, int row) {
    wb::WrapWithin(ws, row, 2, CostSheetFrame::Column(Block::CompanyCar, 0));
}

} // namespace

void CostSheetFrame::HeaderLine() {
    Do([this] {
        const QString text = layout_.preparedBy + Calc().Plan().Firm().BusinessName() +
                             QStringLiteral("      ") +
                             rt::Format(rt::Today(), QStringLiteral("dd-mmm-yyyy"));
        wb::Worksheet& ws = Sheet();
        const int row = RowOf(ws, layout_.headerName);
        ws.Enter(row, 2, text);
        WrapWithinLabels(ws, row);
    });
    Do([this] {
        clsCustomer& customer = Calc().Customer();
        const QString text = QStringLiteral("Employer: ") + customer.CustomerName() +
                             QStringLiteral("      Employee: ") + customer.EmployeeName() + layout_.refLabel +
                             customer.CustomerRef();
        wb::Worksheet& ws = Sheet();
        // On the line below, so that it prints whichever year columns the plan leaves shown.
        const int row = RowOf(ws, layout_.headerName) + 1;
        ws.Enter(row, 2, text);
        WrapWithinLabels(ws, row);
    });
}

// --- value forms ----------------------------------------------------------------------------------

QString CostSheetFrame::MoneyText(double value) {
    return rt::Format(value, QStringLiteral("#,0.00"));
}

QString CostSheetFrame::MoneyText(float value) {
    // A single-precision figure is formatted from its own seven-digit form, not from the longer double
    // it widens to (1234.565f would otherwise show 1,234.56).
    return MoneyText(rt::Str(value).toDouble());
}

QString CostSheetFrame::DeductionText(double value) {
    const QString money = MoneyText(value);
    if (money.startsWith(u'-'))
        return money.mid(1);
    if (wb::NumberFromText(money).value_or(1) == 0)
        return money; // "-0.00" would read as minus nothing
    return u'-' + money;
}

QString CostSheetFrame::SignedText(const QString& sign, double value) {
    if (sign == QLatin1String("-"))
        return DeductionText(value);
    const QString money = MoneyText(value);
    if (money.startsWith(u'-'))
        return money;
    return sign + money;
}

} // namespace report

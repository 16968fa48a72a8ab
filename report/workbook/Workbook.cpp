/*
 * Keeps the workbook's sheets, owned in the order they were added, and finds them by name without
 * regard to case; the first sheet added becomes the active one until Select names another. Formula
 * cells are computed on every read: Worksheet::Value calls Compute, whose evaluator reaches other
 * cells through the same sheet or, by sheet name, through Value, while a stack of the cells being
 * evaluated cuts circular references short.
 */
#include "report/workbook/Workbook.h"

#include "report/workbook/Formula.h"
#include "report/workbook/SheetError.h"
#include "runtime/error/RuntimeError.h"

#include <QRegularExpression>

namespace wb {

Worksheet& Workbook::AddSheet(const QString& name) {
    static const QRegularExpression bad(QStringLiteral("[\\[\\]:*?/\\\\]"));
    if (name.isEmpty() || name.size() > 31 || bad.match(name).hasMatch() || name.startsWith(u'\'') ||
        name.endsWith(u'\''))
        RaiseSheetError(QStringLiteral("\"%1\" is not a sheet name the spreadsheet accepts").arg(name));
    if (FindSheet(name))
        RaiseSheetError(QStringLiteral("The workbook already has a sheet named \"%1\"").arg(name));
    sheets_.push_back(std::make_unique<Worksheet>(*this, name));
    if (!active_)
        active_ = sheets_.back().get();
    return *sheets_.back();
}

Worksheet* Workbook::FindSheet(const QString& name) const {
    for (const auto& sheet : sheets_)
        if (sheet->Name().compare(name, Qt::CaseInsensitive) == 0)
            return sheet.get();
    return nullptr;
}

namespace {
// Marked noreturn, so the Worksheets overloads need nothing after calling it.
[[noreturn]] void NoSheet(const QString& name) {
    rt::Raise(rt::errSubscriptOutOfRange, rt::RuntimeError::StandardDescription(rt::errSubscriptOutOfRange) +
                                              QStringLiteral(": the workbook has no sheet \"%1\"").arg(name));
}
} // namespace

Worksheet& Workbook::Worksheets(const QString& name) {
    if (Worksheet* sheet = FindSheet(name))
        return *sheet;
    NoSheet(name);
}

const Worksheet& Workbook::Worksheets(const QString& name) const {
    if (Worksheet* sheet = FindSheet(name))
        return *sheet;
    NoSheet(name);
}

void Workbook::Select(const QString& name) {
    active_ = &Worksheets(name);
}

Worksheet& Workbook::ActiveSheet() {
    if (!active_)
        rt::Raise(rt::errObjectNotSet);
    return *active_;
}

CellValue Workbook::Value(const QString& sheet, int row, int col) const {
    const Worksheet* ws = FindSheet(sheet);
    // A formula pointing to a sheet that does not exist reads #REF! instead of raising.
    if (!ws)
        return CellValue::Err(QStringLiteral("#REF!"));
    return ws->Value(row, col);
}

CellValue Workbook::Compute(const Worksheet& sheet, int row, int col, const QString& formula) const {
    const std::pair<const Worksheet*, CellRef> here{&sheet, CellRef{row, col}};
    // Example: A1 holds =B1 and B1 holds =A1; reading A1 pushes A1, B1's evaluation asks for A1,
    // finds it on the stack and gets 0, so both read 0.
    for (const auto& busy : computing_)
        if (busy == here)
            return CellValue::Num(0); // a circular reference counts as 0, as the spreadsheet shows it
    computing_.push_back(here);
    // Pops this cell whether Evaluate returns or throws, so a failed formula leaves no stale entry
    // behind.
    struct Pop {
        std::vector<std::pair<const Worksheet*, CellRef>>& stack;
        ~Pop() { stack.pop_back(); }
    } pop{computing_};
    return formula::Evaluate(formula, [&](const QString& other, int r, int c) {
        if (other.isEmpty())
            return sheet.Value(r, c);
        return Value(other, r, c);
    });
}

} // namespace wb

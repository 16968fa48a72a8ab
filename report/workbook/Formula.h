#pragma once

// Formula texts as the workbook keeps them: A1 notation with a leading "=", references optionally
// qualified by a sheet ('Front Sheet'!B2). The builders may hand formulas in relative row-and-column
// notation; those are turned into A1 from the address of the cell that receives them.

#include "report/workbook/CellRef.h"
#include "report/workbook/CellValue.h"

#include <QString>

#include <functional>
#include <vector>

namespace wb::formula {

// "=SUM(R[-36]C:R[-2]C)" written at D40 gives "=SUM(D4:D38)"; R5C2 gives $B$5. A1 references pass
// unchanged. A reference that leaves the sheet raises 1004.
QString FromR1C1(const QString& formula, int row, int col);

// Raises 1004 when the text is not a formula the workbook can keep and compute.
void CheckSyntax(const QString& formula);

// The formula after whole rows of targetSheet were inserted (count > 0, before row atRow) or deleted
// (count < 0, rows atRow .. atRow - count - 1). ownSheet names the sheet the formula sits on, for its
// unqualified references. A reference to a deleted cell becomes #REF!.
QString ShiftRows(const QString& formula, const QString& ownSheet, const QString& targetSheet, int atRow,
                  int count);

// Reads one cell's value for the evaluator; sheet is the name a reference gives, empty for its own.
using CellReader = std::function<CellValue(const QString& sheet, int row, int col)>;

// Computes the formula the way the spreadsheet does (empty cells count 0, SUM passes over texts,
// errors propagate as error values).
CellValue Evaluate(const QString& formula, const CellReader& read);

// The spreadsheet's conversion of a value to a number inside a formula; empty when it has none.
std::optional<double> ToNumber(const CellValue& value);

} // namespace wb::formula

#pragma once

// What the spreadsheet makes of a text typed or assigned into a cell.

#include "report/workbook/CellValue.h"

#include <QString>

#include <optional>

namespace wb {

// A text as a number the way the spreadsheet reads one: blanks around it, a sign, "£" before or after
// the sign, thousands commas in groups of three, one ".", an exponent, a trailing "%" (a hundredth), or
// the whole in brackets for a negative. "--5.00", "2008/09", "X" and "£" are not numbers.
std::optional<double> NumberFromText(const QString& text);

struct Entry {
    enum class Kind { Clear, Value, Formula };
    Kind kind = Kind::Clear;
    CellValue value;      // Kind::Value
    QString formula;      // Kind::Formula, as typed (either notation)
    QString numberFormat; // the format the spreadsheet gives a General cell for this entry, if any
};

// "" clears the cell; "'text" is the text after the apostrophe; "=..." a formula; a number or a UK date
// (06/04/2008, 6/4/08, 06-Apr-2008) becomes a number; TRUE and FALSE truth values; anything else text.
Entry InterpretEntry(const QString& text);

} // namespace wb

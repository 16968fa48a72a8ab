#pragma once

#include <QString>

namespace wb {

// What a cell holds, or what a formula gives: nothing, a number (dates are serial numbers), a text, a
// truth value or one of the spreadsheet's error values ("#VALUE!", "#DIV/0!", "#REF!", "#NAME?", ...).
struct CellValue {
    enum class Kind { Empty, Number, Text, Bool, Error };
    Kind kind = Kind::Empty;
    double number = 0;
    QString text; // the text, or the error value's name
    bool truth = false;

    static CellValue Num(double v) { return {Kind::Number, v, {}, false}; }
    static CellValue Str(const QString& t) { return {Kind::Text, 0, t, false}; }
    static CellValue Boolean(bool b) { return {Kind::Bool, 0, {}, b}; }
    static CellValue Err(const QString& e) { return {Kind::Error, 0, e, false}; }

    bool IsEmpty() const { return kind == Kind::Empty; }
    bool IsNumber() const { return kind == Kind::Number; }
    bool IsText() const { return kind == Kind::Text; }

    // The value as text: "" when empty, numbers in general form,
    // "True"/"False", the error's name.
    QString ToText() const;

    bool operator==(const CellValue& other) const;
};

} // namespace wb

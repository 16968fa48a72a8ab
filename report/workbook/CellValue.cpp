/*
 * Renders a cell value as text and compares two values by kind, looking only at the member that
 * belongs to that kind. Other members therefore never affect the result. Text and error values
 * share the text member through the default branches.
 */
#include "report/workbook/CellValue.h"

#include "runtime/num/Format.h"

namespace wb {

QString CellValue::ToText() const {
    switch (kind) {
    case Kind::Empty:
        return QString();
    case Kind::Number:
        return rt::Str(number);
    case Kind::Bool:
        return truth ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return text;
    }
}

bool CellValue::operator==(const CellValue& other) const {
    if (kind != other.kind)
        return false;
    switch (kind) {
    case Kind::Empty:
        return true;
    case Kind::Number:
        return number == other.number;
    case Kind::Bool:
        return truth == other.truth;
    default:
        return text == other.text;
    }
}

} // namespace wb

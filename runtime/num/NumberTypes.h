#pragma once

#include <QVariant>

namespace rt {

// Whether a value holds a whole number or any number, as opposed to text, a date or a truth value.
bool IsWholeNumberType(const QVariant& v);
bool IsNumberType(const QVariant& v);

} // namespace rt

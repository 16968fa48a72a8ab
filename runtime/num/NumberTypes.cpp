/*
 * Sorts a QVariant by its stored type id alone: the eight integer types count as whole numbers,
 * and those plus double and float count as numbers, so numeric text counts as neither.
 */
#include "runtime/num/NumberTypes.h"

namespace rt {

bool IsWholeNumberType(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

bool IsNumberType(const QVariant& v) {
    return IsWholeNumberType(v) || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

} // namespace rt

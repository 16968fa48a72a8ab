/*
 * Turns flags into "Y"/"N" and takes a float through rt::Str's decimal text before widening it to
 * double and formatting it.
 */
#include "report/SheetText.h"

#include "runtime/num/Format.h"

namespace report {

QString YesNo(bool value) {
    return value ? QStringLiteral("Y") : QStringLiteral("N");
}

double SingleValue(float value) {
    return rt::Str(value).toDouble();
}

QString SingleFormat(float value, const QString& pattern) {
    return rt::Format(SingleValue(value), pattern);
}

} // namespace report

/*
 * Raises the spreadsheet's error 1004 with the given description.
 */
#include "report/workbook/SheetError.h"

#include "runtime/error/RuntimeError.h"

namespace wb {

void RaiseSheetError(const QString& description) {
    rt::Raise(rt::errApplicationDefined, description);
}

} // namespace wb

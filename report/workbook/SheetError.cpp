#include "report/workbook/SheetError.h"

#include "runtime/error/RuntimeError.h"

namespace wb {

void RaiseSheetError(const QString& description) {
    rt::Raise(errSheetCall, description);
}

} // namespace wb

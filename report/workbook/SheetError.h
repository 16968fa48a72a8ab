#pragma once

#include <QString>

namespace wb {

// The spreadsheet's own failure of a call (a missing name, a row outside the sheet, a formula it cannot
// read): rt::errApplicationDefined (1004) with a description of what was asked.
[[noreturn]] void RaiseSheetError(const QString& description);

} // namespace wb

#pragma once

#include <QString>

namespace wb {

// The spreadsheet's own failure of a call (a missing name, a row outside the sheet, a formula it cannot
// read): run-time error 1004 with a description of what was asked.
inline constexpr int errSheetCall = 1004;
[[noreturn]] void RaiseSheetError(const QString& description);

} // namespace wb

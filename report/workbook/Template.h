#pragma once

// Workbook templates: our own declarative JSON files (see data/templates/README.md for the format).

#include "report/workbook/Workbook.h"

#include <QString>

#include <memory>

namespace wb {

// Builds the workbook a template file describes. A missing file raises 53 (file not found); a file that
// is not a template (bad JSON, an unknown key, style or cell address) raises 1004 naming the file and
// the place.
std::unique_ptr<Workbook> LoadTemplate(const QString& path);

} // namespace wb

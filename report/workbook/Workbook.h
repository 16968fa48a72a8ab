#pragma once

// The report workbook in memory: sheets by name, the active sheet, and saving as .xlsx. Builders reach
// cells through the sheets (Worksheet.h).

#include "report/workbook/Worksheet.h"

#include <QString>

#include <memory>
#include <vector>

namespace wb {

class Workbook {
public:
    Workbook() = default;
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;

    // A new sheet at the end; a name already used (in any case) or one the spreadsheet refuses raises 1004.
    Worksheet& AddSheet(const QString& name);
    // The sheet of that name; a missing sheet raises 9 (subscript out of range).
    Worksheet& Worksheets(const QString& name);
    const Worksheet& Worksheets(const QString& name) const;
    Worksheet* FindSheet(const QString& name) const;
    int SheetCount() const { return static_cast<int>(sheets_.size()); }
    Worksheet& SheetAt(int index) const { return *sheets_.at(static_cast<size_t>(index)); } // from 0

    // The sheet the builders are working on: Select makes the named sheet the active one.
    void Select(const QString& name);
    Worksheet& ActiveSheet();

    // The font of every cell that names none, builders' cells included: the template's one face. Unset,
    // such cells take the saved file's own default.
    void SetDefaultFont(const QString& name, double size) {
        defaultFont_.fontName = name;
        defaultFont_.fontSize = size;
    }
    const CellStyle& DefaultFont() const { return defaultFont_; }

    // A cell's value, computed for a formula; used by formulas that point to other sheets.
    CellValue Value(const QString& sheet, int row, int col) const;

    // Writes the workbook as .xlsx: every formula with its computed value, a fixed creation time, so the
    // same workbook always gives the same bytes. The file appears whole or not at all; a failure raises
    // a run-time error naming the file.
    void Save(const QString& path) const;

private:
    friend class Worksheet;
    CellValue Compute(const Worksheet& sheet, int row, int col, const QString& formula) const;

    std::vector<std::unique_ptr<Worksheet>> sheets_;
    Worksheet* active_ = nullptr;
    CellStyle defaultFont_;
    mutable std::vector<std::pair<const Worksheet*, CellRef>> computing_;
};

} // namespace wb

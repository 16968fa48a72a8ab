// Workbook utilities of the report object that no command calls.

#include "report/ReportEngine.h"

void ReportEngine::SelectMainSheet() {
    ExcelApp().Select(QStringLiteral("Main"));
    ExcelApp().ActiveSheet();
}

void ReportEngine::HideRows(int16_t firstRow, int16_t lastRow) {
    wb::Worksheet& ws = ExcelApp().ActiveSheet();
    if (lastRow < firstRow)
        ws.SelectRows(firstRow, firstRow);
    else
        ws.SelectRows(firstRow, lastRow);
    const wb::Selection& selected = ws.CurrentSelection();
    ws.SetRowsHidden(selected.firstRow, selected.lastRow, true);
}

void ReportEngine::FixSectionPageBreaks() {
    wb::Worksheet& ws = ExcelApp().ActiveSheet();
    // A section longer than a page would send the walk back to its start for ever; a break moved once
    // to a section's start is not moved again.
    int16_t row = 1;
    int16_t lastMoved = 0;
    while (row <= ws.Row(QStringLiteral("sect6end"))) {
        if (ws.PageBreakAt(row) == wb::PageBreak::Automatic) {
            int16_t moved = row;
            MovePageBreakToSection(moved);
            if (moved < row && moved != lastMoved) {
                lastMoved = moved;
                row = moved;
            }
        }
        ++row;
    }
}

void ReportEngine::MovePageBreakToSection(int16_t& row) {
    wb::Worksheet& ws = ExcelApp().ActiveSheet();
    for (int k = 1; k <= 6; ++k) {
        const int start = ws.Row(QStringLiteral("Sect%1Start").arg(k));
        const int next = ws.Row(QStringLiteral("Sect%1Start").arg(k + 1));
        if (row > start && row < next) {
            row = static_cast<int16_t>(start);
            ws.SetPageBreak(start, wb::PageBreak::Manual);
            return;
        }
    }
}

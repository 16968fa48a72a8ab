// Row arithmetic of the workings sheet: one section per figure, a title row and a row per tax year.

#include "calc/clsCalculations.h"
#include "core/Globals.h"
#include "model/clsTVN.h"
#include "model/clsVehicle.h"
#include "report/ReportEngine.h"
#include "runtime/num/Rounding.h"

int16_t ReportEngine::CountActiveTaxYears(int16_t reselectYear) {
    if (!gPlanner)
        rt::Raise(rt::errObjectNotSet);
    clsVehicle& car = gPlanner->Calculations().Vehicle();
    const int16_t bound = gMaxTaxYearID;
    int16_t count = 0;
    for (int16_t n = 1; n <= bound; ++n) {
        car.setTaxYearSelector(n);
        if (rt::CheckedInt16(car.FromTaxYear()) > 0)
            count = rt::CheckedInt16(count + 1);
    }
    if (reselectYear >= 0)
        car.setTaxYearSelector(reselectYear);
    return count;
}

void ReportEngine::WriteWorkingsTitle(int32_t& rowOffset, const QString& anchorName, const QString& title,
                                      bool advance) {
    wb::Worksheet& ws = ExcelApp().ActiveSheet();
    if (advance)
        rowOffset = rt::CheckedInt32(static_cast<long long>(rowOffset) + CountActiveTaxYears(-1) + 2);
    ws.Enter(rt::CheckedInt32(static_cast<long long>(ws.Row(anchorName)) + rowOffset), 2, title);
}

void ReportEngine::InsertRow(int16_t RowToSelect, int16_t NumberOfRows) {
    wb::Worksheet& ws = ExcelApp().ActiveSheet();
    ws.SelectRows(RowToSelect, RowToSelect);
    // One insertion of them all: each moves every formula of the workbook.
    if (NumberOfRows > 0)
        ws.InsertRows(RowToSelect, NumberOfRows);
}

void ReportEngine::DeleteBlankRows(int16_t startRow, int16_t column, int16_t keepRows) {
    wb::Worksheet& ws = ExcelApp().ActiveSheet();
    int16_t r = startRow;
    int16_t blanks = 0;
    while (ws.Text(r, column).isEmpty()) {
        blanks = rt::CheckedInt16(blanks + 1);
        r = rt::CheckedInt16(r - 1);
    }
    blanks = rt::CheckedInt16(blanks - keepRows);
    if (blanks > 0) {
        ws.SelectRows(r + 1, r + 1);
        ws.DeleteRows(r + 1, blanks);
    }
    ws.Select(1, 1);
}

# The spreadsheet layer: workbook, sheets, cells, formulas, saving as .xlsx and the template loader.
target_sources(torvane_report PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CellRef.h
  ${CMAKE_CURRENT_LIST_DIR}/CellRef.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CellStyle.h
  ${CMAKE_CURRENT_LIST_DIR}/CellStyle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CellValue.h
  ${CMAKE_CURRENT_LIST_DIR}/CellValue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Formula.h
  ${CMAKE_CURRENT_LIST_DIR}/Formula.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ImageInfo.h
  ${CMAKE_CURRENT_LIST_DIR}/ImageInfo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SheetError.h
  ${CMAKE_CURRENT_LIST_DIR}/SheetError.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TypedEntry.h
  ${CMAKE_CURRENT_LIST_DIR}/TypedEntry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Workbook.h
  ${CMAKE_CURRENT_LIST_DIR}/Workbook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Worksheet.h
  ${CMAKE_CURRENT_LIST_DIR}/Worksheet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Template.h
  ${CMAKE_CURRENT_LIST_DIR}/Template.cpp
  ${CMAKE_CURRENT_LIST_DIR}/XlsxSave.cpp
)

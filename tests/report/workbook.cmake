# The spreadsheet layer, read back as a reader gets it: openpyxl and a LibreOffice recalculation.
target_sources(report_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Raises.h
  ${CMAKE_CURRENT_LIST_DIR}/XlsxProbe.h
  ${CMAKE_CURRENT_LIST_DIR}/XlsxProbe.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WorkbookCellsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WorkbookRowsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WorkbookSaveTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TemplateTest.cpp
)
target_compile_definitions(report_tests PRIVATE
  TORVANE_REPORT_TEST_SCRIPTS="${CMAKE_CURRENT_LIST_DIR}"
  TORVANE_TEMPLATES="${CMAKE_SOURCE_DIR}/data/templates")

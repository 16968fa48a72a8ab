# The data sheet and the front sheet, each built on the delivered template.
target_sources(report_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SheetFixture.h
  ${CMAKE_CURRENT_LIST_DIR}/DataSheetTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FrontSheetTest.cpp
)

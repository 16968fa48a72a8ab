# The report run: entry points, numbered copies, the progress window and the workings layout operations.
target_sources(report_tests PRIVATE
  ${CMAKE_SOURCE_DIR}/tests/calc/EngineFixture.h
  ${CMAKE_SOURCE_DIR}/tests/calc/EngineFixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RunFixture.h
  ${CMAKE_CURRENT_LIST_DIR}/RunFixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportRunTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportCopiesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WorkingsLayoutTest.cpp
)

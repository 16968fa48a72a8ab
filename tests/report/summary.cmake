# The summary sheet and the alternative cash offers.
target_sources(report_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SummarySheetTest.cpp)

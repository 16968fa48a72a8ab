# The employee cost sheet and the frame the cost sheets share.
target_sources(report_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/EmployeeSheetTest.cpp)

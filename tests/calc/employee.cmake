# Contributions and cash alternative, car benefit, employee PAYE and NI, employer Class 1 NI.
target_sources(calc_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EmployeeFiguresTest.cpp
)

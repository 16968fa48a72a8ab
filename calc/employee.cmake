# Contributions and cash alternative, car benefit, employee PAYE and NI, employer Class 1 NI.
target_sources(torvane_calc PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EmployeeFigures.cpp
)

# Whole-period totals of employee and employer.
target_sources(torvane_calc PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TotalsFigures.h
  ${CMAKE_CURRENT_LIST_DIR}/TotalsFigures.cpp
)

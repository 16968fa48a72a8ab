# Dated database fixes and the CO2 benefit table.
target_sources(torvane_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BenefitSeeding.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColumnRetype.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DatabaseFixes.cpp
)

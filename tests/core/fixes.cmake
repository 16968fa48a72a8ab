# Dated database fixes and the CO2 benefit table.
target_sources(core_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BenefitSeedingTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ColumnRetypeTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DatabaseFixesTest.cpp
)

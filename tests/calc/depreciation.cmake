# Depreciation and residual values, pre-existing car values, capital allowances.
target_sources(calc_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DepreciationFixture.h
  ${CMAKE_CURRENT_LIST_DIR}/DepreciationFiguresTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PreExistingValuesTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AllowanceFiguresTest.cpp
)

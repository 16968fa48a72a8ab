# Depreciation and residual values, pre-existing car values, capital allowances.
target_sources(torvane_calc PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DepreciationFigures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AllowanceFigures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResidualLabelPort.h
  ${CMAKE_CURRENT_LIST_DIR}/ResidualLabelPort.cpp
)

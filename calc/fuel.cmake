# Fuel benefit, VAT fuel scale charge, Class 1A, mileage rates and mileage costs.
target_sources(torvane_calc PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FuelFigures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MileageFigures.cpp
)

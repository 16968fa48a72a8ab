# Fuel benefit, VAT fuel scale charge, Class 1A, mileage rates and mileage costs.
target_sources(calc_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FuelFiguresTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MileageFiguresTest.cpp
)

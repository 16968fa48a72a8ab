# The car's year rules: tax-year calendar and day ratios, statutory mileage rates, VAT rate, road tax.
target_sources(torvane_model PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/clsVehicle_Calendar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clsVehicle_Mileage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clsVehicle_RoadTax.cpp
)

#The car's year rules: tax-year calendar and day ratios, statutory mileage rates, VAT rate, road tax.
target_sources(model_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR} / YearRulesFixture.h ${CMAKE_CURRENT_LIST_DIR} /
               CalendarTest.cpp ${CMAKE_CURRENT_LIST_DIR} / MileageVatTest.cpp ${CMAKE_CURRENT_LIST_DIR} /
               RoadTaxTest.cpp)

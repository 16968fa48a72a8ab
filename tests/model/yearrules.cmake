# The car's year rules: tax-year calendar and day ratios, statutory mileage rates, VAT rate, road tax.
target_sources(model_tests PRIVATE YearRulesFixture.h CalendarTest.cpp MileageVatTest.cpp RoadTaxTest.cpp)

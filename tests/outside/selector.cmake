# Record selector.
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(outside_tests PRIVATE Qt6::Test)
target_sources(outside_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/RecordSelectorTest.cpp)

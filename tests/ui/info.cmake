find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(ui_tests PRIVATE torvane_ui_main Qt6::Test)
target_sources(ui_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/InfoWindowsTest.cpp ${CMAKE_CURRENT_LIST_DIR}/Co2ListTest.cpp)

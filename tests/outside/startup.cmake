target_sources(outside_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/StartupComponentsTest.cpp)

target_sources(core_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ErrorReporterTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RegistryTest.cpp)

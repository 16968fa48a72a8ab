# Engine core tests and the fixture every engine test starts from.
target_sources(calc_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/EngineFixture.h
  ${CMAKE_CURRENT_LIST_DIR}/EngineFixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EngineStateTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BenefitPercentageTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportObjectTest.cpp
)

# The plan entry window: its controls and layout, the closing rule, the caption and loading a plan.
target_sources(ui_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PlanWindowTest.cpp
  ${CMAKE_SOURCE_DIR}/tests/model/PlanFixture.h ${CMAKE_SOURCE_DIR}/tests/model/PlanFixture.cpp)

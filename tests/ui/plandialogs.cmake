# Plan list and plan dialogs, on the model tests' plan fixture.
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(ui_tests PRIVATE torvane_ui_main Qt6::Test)
target_sources(ui_tests PRIVATE
  ${CMAKE_SOURCE_DIR}/tests/model/PlanFixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlanDialogsFixture.h
  ${CMAKE_CURRENT_LIST_DIR}/PlanDialogsFixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlanListTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlanDialogsTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/OlderDialogsTest.cpp
)

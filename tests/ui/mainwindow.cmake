# Main window, about box and the help window. The plan fixture of the model tests gives each test a
# fresh plan database, the globals reset and the model's window ports faked.
get_target_property(_ui_sources ui_tests SOURCES)
if(NOT "${CMAKE_SOURCE_DIR}/tests/model/PlanFixture.cpp" IN_LIST _ui_sources)
  target_sources(ui_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests/model/PlanFixture.cpp)
endif()
find_package(Qt6 REQUIRED COMPONENTS Test)
target_link_libraries(ui_tests PRIVATE torvane_ui_main Qt6::Test)
target_sources(ui_tests PRIVATE main/MainWindowFixture.h main/MainWindowFixture.cpp main/MainWindowTest.cpp
  main/MainWindowCommandsTest.cpp main/HelpWindowTest.cpp)

target_sources(ui_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ProgressWindowTest.cpp
)
target_link_libraries(ui_tests PRIVATE torvane_ui_main)

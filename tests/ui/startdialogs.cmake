target_sources(ui_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/DatabaseLocationTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuickStartTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NotesWindowTest.cpp
)

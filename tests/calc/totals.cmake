# Whole-period totals and a plan from entry to totals. A key press is queued as the window system
# queues it, so the tests reach QtGui's window-system interface.
target_sources(calc_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TotalsFiguresTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EndToEndTest.cpp
)
target_link_libraries(calc_tests PRIVATE Qt6::GuiPrivate)

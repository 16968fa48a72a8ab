# Whole-period totals. A key press is queued as the window system would queue it, so the tests reach
# the window-system interface of QtGui.
target_sources(calc_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TotalsFiguresTest.cpp
)
target_link_libraries(calc_tests PRIVATE Qt6::GuiPrivate)
target_sources(calc_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/EndToEndTest.cpp)

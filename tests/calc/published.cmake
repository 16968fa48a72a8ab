# Published cases worked through the engine with the real benefit table.
target_sources(calc_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PublishedFiguresTest.cpp
)

# The plan object made at start-up.
target_sources(torvane_model PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/modMainPlan.h
  ${CMAKE_CURRENT_LIST_DIR}/modMainPlan.cpp
)

target_sources(torvane_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/modDatePointFunctions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modMain_Helpers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StandardFunctions.cpp)

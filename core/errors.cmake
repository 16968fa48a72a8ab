target_sources(torvane_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Globals.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mdlRegistry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modMain_Errors.cpp)

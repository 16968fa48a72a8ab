# Plan database: opening, location, start-up upgrades and column helpers.
target_sources(torvane_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PlanDatabase.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StandardDAOFunctions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modMain_Database.cpp
)

target_sources(core_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PlanDatabaseTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CheckDatabaseTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StandardDAOFunctionsTest.cpp)
if(TARGET torvane_databases)
  add_dependencies(core_tests torvane_databases)
  target_compile_definitions(core_tests PRIVATE TORVANE_STAGED_PLAN_DB="${TORVANE_STAGE_DIR}/Databases/tvn.mdb")
endif()

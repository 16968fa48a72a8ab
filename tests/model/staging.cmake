# The staged plan database and the build's database tool.
if(TARGET torvane_makedb)
  target_sources(model_tests PRIVATE StagedDatabaseTest.cpp)
  add_dependencies(model_tests torvane_makedb)
  target_compile_definitions(model_tests PRIVATE TORVANE_MAKEDB="$<TARGET_FILE:torvane_makedb>")
endif()
if(CMAKE_GENERATOR MATCHES "Ninja" AND TARGET torvane_databases)
  file(RELATIVE_PATH staged_db ${CMAKE_BINARY_DIR} ${TORVANE_STAGE_DIR}/Databases/tvn.mdb)
  add_test(NAME StagedPlanDatabase.BuildMakesItOnlyWhenMissing
           COMMAND ${CMAKE_COMMAND} -DNINJA=${CMAKE_MAKE_PROGRAM} -DBUILD_DIR=${CMAKE_BINARY_DIR}
                   -DOUTPUT=${staged_db} -P ${CMAKE_CURRENT_SOURCE_DIR}/StagedDatabaseRule.cmake)
endif()

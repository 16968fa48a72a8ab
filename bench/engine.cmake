# The engine on the staged keyed plan database: every figure of every year of an eight-year plan, the
# four whole-period totals, and one keyed open of the same file for comparison.
add_executable(engine_bench ${CMAKE_CURRENT_LIST_DIR}/engine/EngineBench.cpp)
target_link_libraries(engine_bench PRIVATE torvane_calc benchmark::benchmark benchmark::benchmark_main)
target_include_directories(engine_bench PRIVATE ${CMAKE_SOURCE_DIR})
target_compile_definitions(engine_bench PRIVATE TORVANE_STAGED_PLAN_DB="${TORVANE_STAGE_DIR}/Databases/tvn.mdb")
add_dependencies(engine_bench torvane_databases)

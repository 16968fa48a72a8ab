# Opening the plan database: a cold keyed open against the shared handle; and repeated small reads
# of lookup tables on an open handle.
add_executable(db_bench ${CMAKE_CURRENT_LIST_DIR}/db/DatabaseOpenBench.cpp
                        ${CMAKE_CURRENT_LIST_DIR}/db/RecordsetReadBench.cpp)
target_link_libraries(db_bench PRIVATE torvane_runtime benchmark::benchmark benchmark::benchmark_main)

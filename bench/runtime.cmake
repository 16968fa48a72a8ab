add_executable(runtime_bench ${CMAKE_CURRENT_LIST_DIR}/NumberTextBench.cpp)
target_link_libraries(runtime_bench PRIVATE torvane_runtime benchmark::benchmark benchmark::benchmark_main)

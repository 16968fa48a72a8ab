# Starts the real program, so it is built first.
target_sources(app_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ProgramStartTest.cpp)
add_dependencies(app_tests torvane)
target_compile_definitions(app_tests PRIVATE TORVANE_PROGRAM="$<TARGET_FILE:torvane>")

# Start-up: regional check, update installer check and the program's entry sequence.
target_sources(torvane_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/modSettingsCheck.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VersionUpgrade.cpp
  ${CMAKE_CURRENT_LIST_DIR}/modMain_Startup.cpp
)
# The folder check and the update agent are reached through their class interfaces.
target_link_libraries(torvane_core PUBLIC torvane_outside)

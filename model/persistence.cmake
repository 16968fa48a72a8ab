# Saving, replicating, loading, validating and cleaning up plans.
target_sources(torvane_model PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/clsTVN_Save.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clsTVN_Load.cpp
)

# Backup and restore of the plan database.
target_sources(outside_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR}/BackupComponentTest.cpp)

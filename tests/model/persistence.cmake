#Saving, replicating, loading, validating and cleaning up plans.
target_sources(model_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR} / PersistenceTest.cpp)

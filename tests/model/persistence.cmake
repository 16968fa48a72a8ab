# Saving, replicating, loading, validating and cleaning up plans.
target_sources(model_tests PRIVATE PersistenceTest.cpp)

# Plan object tree.
target_sources(model_tests PRIVATE PlanFixture.h PlanFixture.cpp TreeTest.cpp)

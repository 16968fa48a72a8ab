#Plan object tree.
target_sources(model_tests PRIVATE ${CMAKE_CURRENT_LIST_DIR} / PlanFixture.h ${CMAKE_CURRENT_LIST_DIR} /
               PlanFixture.cpp ${CMAKE_CURRENT_LIST_DIR} / TreeTest.cpp)

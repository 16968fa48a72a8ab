# Finance costs, contract hire and contract purchase, running costs and corporation-tax relief.
target_sources(calc_tests PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FinanceFiguresTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RunningCostFiguresTest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReliefFiguresTest.cpp
)

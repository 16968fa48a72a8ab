# Finance costs, contract hire and contract purchase, running costs and corporation-tax relief.
target_sources(torvane_calc PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FinanceFigures.h
  ${CMAKE_CURRENT_LIST_DIR}/FinanceFigures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RunningCostFigures.h
  ${CMAKE_CURRENT_LIST_DIR}/RunningCostFigures.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReliefFigures.h
  ${CMAKE_CURRENT_LIST_DIR}/ReliefFigures.cpp
)

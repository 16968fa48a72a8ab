# Plan object tree: the plan object, customer, quote, car record, assumptions, firm and rates.
target_sources(torvane_model PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/clsTVN.h
  ${CMAKE_CURRENT_LIST_DIR}/clsCustomer.h
  ${CMAKE_CURRENT_LIST_DIR}/clsQuote.h
  ${CMAKE_CURRENT_LIST_DIR}/clsVehicle.h
  ${CMAKE_CURRENT_LIST_DIR}/clsCusAssumptions.h
  ${CMAKE_CURRENT_LIST_DIR}/clsFirm.h
  ${CMAKE_CURRENT_LIST_DIR}/clsSystemAssumptions.h
  ${CMAKE_CURRENT_LIST_DIR}/PlanWindowPort.h
  ${CMAKE_CURRENT_LIST_DIR}/SavePlanNameDialogPort.h
  ${CMAKE_CURRENT_LIST_DIR}/ReportRunPort.h
  ${CMAKE_CURRENT_LIST_DIR}/PlanPorts.cpp
)

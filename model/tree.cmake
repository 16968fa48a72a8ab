# Plan object tree: the plan object, customer, quote, car record, assumptions, firm and rates.
target_sources(torvane_model PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/clsTVN.h
  ${CMAKE_CURRENT_LIST_DIR}/clsTVN.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clsCustomer.h
  ${CMAKE_CURRENT_LIST_DIR}/clsCustomer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clsQuote.h
  ${CMAKE_CURRENT_LIST_DIR}/clsQuote.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clsVehicle.h
  ${CMAKE_CURRENT_LIST_DIR}/clsVehicle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clsCusAssumptions.h
  ${CMAKE_CURRENT_LIST_DIR}/clsCusAssumptions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clsFirm.h
  ${CMAKE_CURRENT_LIST_DIR}/clsFirm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clsSystemAssumptions.h
  ${CMAKE_CURRENT_LIST_DIR}/clsSystemAssumptions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlanRows.h
  ${CMAKE_CURRENT_LIST_DIR}/PlanWindowPort.h
  ${CMAKE_CURRENT_LIST_DIR}/SavePlanNameDialogPort.h
  ${CMAKE_CURRENT_LIST_DIR}/ReportRunPort.h
  ${CMAKE_CURRENT_LIST_DIR}/PlanPorts.cpp
)

# The plan object owns its engine (the two static libraries link each other).
target_link_libraries(torvane_model PUBLIC torvane_calc)

# Engine core: the engine object, its own state and rules, the report object and the error conventions.
target_sources(torvane_calc PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/clsCalculations.h
  ${CMAKE_CURRENT_LIST_DIR}/clsCalculations.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EngineCore.h
  ${CMAKE_CURRENT_LIST_DIR}/EngineCore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BenefitPercentage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EngineErrors.h
  ${CMAKE_CURRENT_LIST_DIR}/EngineErrors.cpp
  ${CMAKE_CURRENT_LIST_DIR}/clsReport.h
  ${CMAKE_CURRENT_LIST_DIR}/clsReport.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VatRate.h
  ${CMAKE_CURRENT_LIST_DIR}/VatRate.cpp
)

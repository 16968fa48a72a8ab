# The report run, its ports and the layout operations the builders share.
target_sources(torvane_report PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ProgressWindowPort.h
  ${CMAKE_CURRENT_LIST_DIR}/SpreadsheetAppPort.h
  ${CMAKE_CURRENT_LIST_DIR}/ReportPorts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportEngine.h
  ${CMAKE_CURRENT_LIST_DIR}/ReportEngine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ReportCopies.h
  ${CMAKE_CURRENT_LIST_DIR}/ReportCopies.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WorkingsLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WorkbookUtilities.cpp
)
# Sheet builders, one file each.
target_sources(torvane_report PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CreateDataSheet.cpp)
target_sources(torvane_report PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SheetText.h ${CMAKE_CURRENT_LIST_DIR}/SheetText.cpp)
target_sources(torvane_report PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CreateSummarySheet.cpp)
target_sources(torvane_report PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CreateOptimisation.cpp)
target_sources(torvane_report PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CreateFrontSheet.cpp)
target_sources(torvane_report PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CostSheetFrame.h ${CMAKE_CURRENT_LIST_DIR}/CostSheetFrame.cpp)
target_sources(torvane_report PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CreatEmployeeReport.cpp)
target_sources(torvane_report PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CreatEmployerReport.cpp)
target_sources(torvane_report PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CreateWorkingsReport.cpp)

# The templates, staged into the program folder.
add_custom_target(torvane_templates ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/data/templates ${TORVANE_STAGE_DIR}/Templates
  COMMENT "Staging the report templates")
add_dependencies(torvane_report torvane_templates)
# The summary's figures and the plan entry window's option buttons.
target_sources(torvane_report PRIVATE ${CMAKE_CURRENT_LIST_DIR}/SummaryPorts.h ${CMAKE_CURRENT_LIST_DIR}/SummaryPorts.cpp)

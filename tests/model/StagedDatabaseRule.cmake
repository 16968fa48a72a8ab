# cmake -DNINJA=<ninja> -DBUILD_DIR=<build folder> -DOUTPUT=<staged tvn.mdb, relative> -P StagedDatabaseRule.cmake
# The build makes the staged plan database only when it is missing: the rule may wait for the tool to be
# built (order-only), but no source, script or tool file may be an input that remakes it.
execute_process(COMMAND ${NINJA} -C ${BUILD_DIR} -t query ${OUTPUT}
                OUTPUT_VARIABLE query RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ninja -t query ${OUTPUT} failed:\n${query}")
endif()
string(REGEX MATCH "input:[^\n]*\n(.*)outputs:" inputs "${query}")
string(REPLACE "\n" ";" lines "${CMAKE_MATCH_1}")
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line AND NOT line MATCHES "^\\|\\|")
    message(FATAL_ERROR "the staged plan database is remade when ${line} changes")
  endif()
endforeach()

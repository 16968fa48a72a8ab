# cmake -DNINJA=<ninja> -DBUILD_DIR=<build folder> -DPLAN_DB=<staged tvn.mdb> -DVEHICLE_DB=<staged vca_data.mdb>
#       -P StagedDatabaseClean.cmake   (both files relative to the build folder)
# A clean (ninja clean, cmake --build --clean-first) removes every output of the build. The staged plan
# database holds the user's plans, so it must be none; the vehicle data is one, which shows that the
# listing names what a clean would remove. Nothing is removed here: ninja only lists.
execute_process(COMMAND ${NINJA} -C ${BUILD_DIR} -n -t clean
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ninja -n -t clean failed:\n${listing}${errors}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(vehicle_listed FALSE)
foreach(line IN LISTS lines)
  string(STRIP "${line}" line)
  if(line STREQUAL "Remove ${PLAN_DB}")
    message(FATAL_ERROR "a clean removes the staged plan database and every plan saved in it")
  elseif(line STREQUAL "Remove ${VEHICLE_DB}")
    set(vehicle_listed TRUE)
  endif()
endforeach()
if(NOT vehicle_listed)
  message(FATAL_ERROR "the clean's listing does not name the staged vehicle data:\n${listing}")
endif()

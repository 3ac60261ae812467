# Shows that check_layer_includes.cmake catches a wrong include: writes a
# small tree of three layers (low <- mid <- top) where mid includes a header
# of top, runs the check on it and fails unless the check failed naming that
# file and only that file.
#
#   cmake -DWORK=<scratch folder> -P scripts/check_layer_includes_selftest.cmake
cmake_policy(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
file(WRITE "${WORK}/low/Low.h" "#pragma once\n")
file(WRITE "${WORK}/mid/Mid.cpp" "#include \"mid/Mid.h\"\n#include \"low/Low.h\"\n")
file(WRITE "${WORK}/mid/Bad.h" "// a header-only use\n  #include <top/Top.h>\n")
file(WRITE "${WORK}/top/Top.cpp" "#include \"low/Low.h\"\n#include \"mid/Mid.h\"\n#include <vector>\n")
execute_process(COMMAND "${CMAKE_COMMAND}" -DROOT=${WORK} "-DLAYERS=low:|mid:low|top:mid"
                        -P "${CMAKE_CURRENT_LIST_DIR}/check_layer_includes.cmake"
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree where mid includes top")
endif()
if(NOT err MATCHES "mid/Bad.h: #include <top/Top.h>")
  message(FATAL_ERROR "the check failed without naming the file:\n${err}")
endif()
if(err MATCHES "Mid.cpp|Top.cpp")
  message(FATAL_ERROR "the check flagged an allowed include:\n${err}")
endif()
file(REMOVE_RECURSE "${WORK}")
message(STATUS "check_layer_includes catches a header included across the layers")

# Shows that check_detail_includes.cmake catches a violation: writes a small
# tree with one test file including a detail header, runs the check on it and
# fails unless the check failed naming that file.
#
#   cmake -DWORK=<scratch folder> -P scripts/check_detail_includes_selftest.cmake
file(REMOVE_RECURSE "${WORK}")
file(WRITE "${WORK}/engine/core/detail/Inner.h" "#pragma once\n")
file(WRITE "${WORK}/engine/core/Uses.cpp" "#include \"engine/core/detail/Inner.h\"\n")
file(WRITE "${WORK}/tests/ok_test.cpp" "#include \"engine/core/Ref.h\"\n")
file(WRITE "${WORK}/tests/bad_test.cpp" "// test\n  #include <engine/core/detail/Inner.h>\n")
execute_process(COMMAND "${CMAKE_COMMAND}" -DROOT=${WORK} -P "${CMAKE_CURRENT_LIST_DIR}/check_detail_includes.cmake"
                RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_VARIABLE out)
if(rc EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with a detail include in tests/")
endif()
if(NOT err MATCHES "tests/bad_test.cpp: #include <engine/core/detail/Inner.h>")
  message(FATAL_ERROR "the check failed without naming the file:\n${err}")
endif()
if(err MATCHES "Uses.cpp|ok_test.cpp")
  message(FATAL_ERROR "the check flagged engine code or a clean file:\n${err}")
endif()
file(REMOVE_RECURSE "${WORK}")
message(STATUS "check_detail_includes catches a detail include in tests/")

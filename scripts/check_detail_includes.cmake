# Fails when a file outside engine/ includes an engine/<subsystem>/detail/
# header. Each engine folder's detail/ is private to the engine; tests and
# benchmarks reach what they need through public headers (or a subsystem's
# TestHooks.h).
#
#   cmake -DROOT=<source folder> -P scripts/check_detail_includes.cmake
if(NOT ROOT)
  message(FATAL_ERROR "check_detail_includes: pass -DROOT=<source folder>")
endif()
file(GLOB_RECURSE files RELATIVE "${ROOT}"
     "${ROOT}/*.h" "${ROOT}/*.hpp" "${ROOT}/*.cpp" "${ROOT}/*.cc" "${ROOT}/*.inl")
set(found "")
foreach(f IN LISTS files)
  # The engine itself, build trees and vendored code are not checked.
  if(f MATCHES "^(engine|build[^/]*|deps|\\.git)/")
    continue()
  endif()
  file(STRINGS "${ROOT}/${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]engine/[^/]+/detail/")
  foreach(line IN LISTS lines)
    string(STRIP "${line}" line)
    list(APPEND found "${f}: ${line}")
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n  " report)
  message(FATAL_ERROR
          "engine detail headers included outside engine/:\n  ${report}\n"
          "Include the subsystem's public header instead (or its TestHooks.h for tests and "
          "benchmarks); add a hook there if what you need is missing.")
endif()
message(STATUS "check_detail_includes: no engine detail header included outside engine/")

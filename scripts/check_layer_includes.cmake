# Fails when a folder of the code base includes a header of a folder it may
# not use. The link catches a wrong call, but not a header-only include (an
# inline function, a constant, a template); this catches those too.
#
#   cmake -DROOT=<source folder> -DLAYERS=<layers> -P scripts/check_layer_includes.cmake
#
# LAYERS lists each folder with the folders it links directly, as
# "engine:|common:engine|services:common|..." ("," between several). A folder
# may include its own headers and those of everything it links, directly or
# not; includes of folders that are not layers (tests, tools) are not checked.
if(NOT ROOT OR NOT LAYERS)
  message(FATAL_ERROR "check_layer_includes: pass -DROOT=<source folder> -DLAYERS=<layers>")
endif()
cmake_policy(VERSION 3.25)
string(REPLACE "|" ";" entries "${LAYERS}")
set(layers "")
foreach(entry IN LISTS entries)
  if(NOT entry MATCHES "^([A-Za-z0-9_]+):([A-Za-z0-9_,]*)$")
    message(FATAL_ERROR "check_layer_includes: bad layer entry '${entry}'")
  endif()
  set(layer ${CMAKE_MATCH_1})
  string(REPLACE "," ";" deps "${CMAKE_MATCH_2}")
  list(APPEND layers ${layer})
  set(direct_${layer} ${deps})
endforeach()
# What each layer may use: itself and everything it reaches through its links.
foreach(layer IN LISTS layers)
  set(reach ${layer})
  set(todo ${direct_${layer}})
  while(todo)
    list(POP_FRONT todo next)
    if(NOT next IN_LIST reach)
      list(APPEND reach ${next})
      list(APPEND todo ${direct_${next}})
    endif()
  endwhile()
  set(allowed_${layer} ${reach})
endforeach()
list(JOIN layers "|" alternatives)
set(found "")
foreach(layer IN LISTS layers)
  file(GLOB_RECURSE files RELATIVE "${ROOT}" "${ROOT}/${layer}/*.h" "${ROOT}/${layer}/*.cpp")
  foreach(f IN LISTS files)
    file(STRINGS "${ROOT}/${f}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](${alternatives})/")
    foreach(line IN LISTS lines)
      string(REGEX MATCH "[<\"](${alternatives})/" used "${line}")
      string(REGEX REPLACE "^[<\"]([^/]+)/$" "\\1" used "${used}")
      if(NOT used IN_LIST allowed_${layer})
        string(STRIP "${line}" line)
        list(JOIN allowed_${layer} ", " may)
        list(APPEND found "${f}: ${line} (${layer} may use ${may})")
      endif()
    endforeach()
  endforeach()
endforeach()
if(found)
  list(JOIN found "\n  " report)
  message(FATAL_ERROR "headers included across the layers:\n  ${report}\n"
                      "Move what is needed down, or hand it in from the layer above.")
endif()
message(STATUS "check_layer_includes: every folder includes only what it may use")

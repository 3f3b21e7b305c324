# Fails when the engine's object model (src/platform/engine/core) includes anything of the world: the world is
# built on the objects, which know it only through core/ObjectHost.h.
#   cmake -DSRC=<the src folder> -P core_below_world.cmake
include(${CMAKE_CURRENT_LIST_DIR}/Includes.cmake)

tf_sources(${SRC} platform/engine/core files)
if(NOT files)
  message(FATAL_ERROR "no sources under ${SRC}/platform/engine/core")
endif()
set(bad "")
foreach(f IN LISTS files)
  tf_includes_of(${SRC}/${f} includes)
  foreach(inc IN LISTS includes)
    if(inc MATCHES "^platform/engine/world/")
      list(APPEND bad "src/${f} includes ${inc}")
    endif()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n  " text)
  message(FATAL_ERROR "The object model includes the world:\n  ${text}")
endif()
list(LENGTH files n)
message(STATUS "core: ${n} files, none includes world/")

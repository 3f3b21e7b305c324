# Reading the project's own includes, for the layering checks beside this file (run with cmake -P).
cmake_minimum_required(VERSION 3.25)
if(NOT SRC)
  message(FATAL_ERROR "give the src folder: cmake -DSRC=... -P ...")
endif()
get_filename_component(SRC "${SRC}" ABSOLUTE)

# The files of src/ (relative to it) under `under`, headers and sources.
function(tf_sources src under out)
  file(GLOB_RECURSE files RELATIVE ${src} ${src}/${under}/*.h ${src}/${under}/*.cpp)
  list(SORT files)
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# The project paths a file includes ("platform/engine/core/Object.h"): quoted includes with a folder. An include
# without one names a file beside the includer, in its own room.
function(tf_includes_of file out)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*/[^\"]*\"")
  set(found "")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" path "${line}")
    list(APPEND found ${path})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The room of a path under src/: "app", "game", "publisher", "platform/kits", "platform/engine", ...; and, in
# the engine, its own room ("core", "world", "ui", ...; empty outside the engine). Paths that are not the
# project's (a library's folder) give an empty room.
function(tf_room path outRoom outEngineRoom)
  set(room "")
  set(engineRoom "")
  if(path MATCHES "^platform/engine/([^/]+)/")
    set(room "platform/engine")
    set(engineRoom ${CMAKE_MATCH_1})
  elseif(path MATCHES "^(platform/[^/]+)/")
    set(room ${CMAKE_MATCH_1})
  elseif(path MATCHES "^(app|game|menus|publisher)/")
    set(room ${CMAKE_MATCH_1})
  endif()
  set(${outRoom} "${room}" PARENT_SCOPE)
  set(${outEngineRoom} "${engineRoom}" PARENT_SCOPE)
endfunction()

# The floor of a room in a list of floors given top first (each a space-separated list of rooms): 0 is the
# lowest floor; -1 when the room is on none.
function(tf_floor_of room floors out)
  list(LENGTH floors count)
  set(level -1)
  set(i 0)
  foreach(floor IN LISTS floors)
    string(REPLACE " " ";" rooms "${floor}")
    if(room IN_LIST rooms)
      math(EXPR level "${count} - 1 - ${i}")
    endif()
    math(EXPR i "${i} + 1")
  endforeach()
  set(${out} ${level} PARENT_SCOPE)
endfunction()

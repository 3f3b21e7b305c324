# Fails when a lower layer includes a higher one. The floors, top first; a file may include files of its own
# floor and of the floors below it, never above.
#   cmake -DSRC=<the src folder> -P floors.cmake
include(${CMAKE_CURRENT_LIST_DIR}/Includes.cmake)

set(FLOORS
  "app"                                  # entry points: the game, the headless runner, the driver, replays
  "game menus publisher"                 # the game's own components
  "platform/kits"                        # character, flight, touch, minimap, UI tweens
  "platform/services"                    # ads, push and analytics, packages, mail, XML, cryptography
  "platform/engine platform/version")    # the engine (its rooms below)
# Backends implement what the engine declares: they stand beside it, include only it, and only the app (which
# chooses one) includes them.
set(BESIDE_ENGINE "platform/backends")

# The engine's own rooms, top first: the room that installs the standard systems; the systems and services the
# world runs; the world (the frame loop, its scene loads, clocks and random numbers, and the facades on them);
# the object model and what it is made of.
set(ENGINE_FLOORS
  "systems"
  "ui input physics audio render web content animation prefs app image"
  "world scenes time random"
  "core math log tasks")

set(problems "")
tf_sources(${SRC} "." files)
foreach(f IN LISTS files)
  string(REGEX REPLACE "^\\./" "" f "${f}")
  tf_room(${f} room engineRoom)
  if(room STREQUAL "")
    list(APPEND problems "src/${f} is in no room")
    continue()
  endif()
  if(room STREQUAL BESIDE_ENGINE)
    set(floor -2)
  else()
    tf_floor_of(${room} "${FLOORS}" floor)
    if(floor LESS 0)
      list(APPEND problems "src/${f}: the room ${room} is on no floor (add it to FLOORS in tests/layers/floors.cmake)")
      continue()
    endif()
  endif()
  if(engineRoom)
    tf_floor_of(${engineRoom} "${ENGINE_FLOORS}" engineFloor)
    if(engineFloor LESS 0)
      list(APPEND problems "src/${f}: the engine room ${engineRoom} is on no floor (add it to ENGINE_FLOORS)")
      continue()
    endif()
  endif()

  tf_includes_of(${SRC}/${f} includes)
  foreach(inc IN LISTS includes)
    tf_room(${inc} incRoom incEngineRoom)
    if(incRoom STREQUAL "" OR incRoom STREQUAL room AND NOT engineRoom)
      continue()  # a library's header, or the includer's own room
    endif()
    if(incRoom STREQUAL BESIDE_ENGINE)
      if(NOT room STREQUAL "app" AND NOT room STREQUAL BESIDE_ENGINE)
        list(APPEND problems "src/${f} (${room}) includes the backend ${inc}: only the app chooses a backend")
      endif()
      continue()
    endif()
    tf_floor_of(${incRoom} "${FLOORS}" incFloor)
    if(room STREQUAL BESIDE_ENGINE)
      if(NOT incRoom STREQUAL "platform/engine")
        list(APPEND problems "src/${f} (a backend) includes ${inc} (${incRoom}): a backend includes only the engine")
      endif()
      continue()
    endif()
    if(incFloor GREATER floor)
      list(APPEND problems "src/${f} (${room}) includes ${inc} (${incRoom}), a floor above it")
    elseif(engineRoom AND incEngineRoom AND NOT incEngineRoom STREQUAL engineRoom)
      tf_floor_of(${incEngineRoom} "${ENGINE_FLOORS}" incEngineFloor)
      if(incEngineFloor GREATER engineFloor)
        list(APPEND problems
             "src/${f} (engine/${engineRoom}) includes ${inc} (engine/${incEngineRoom}), a room above it")
      endif()
    endif()
  endforeach()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "Includes against the floors:\n  ${text}")
endif()
list(LENGTH files n)
message(STATUS "${n} files, every include on its own floor or below")

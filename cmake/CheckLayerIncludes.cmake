# Fails when a file includes a header of a folder above its own in the layer
# order below, when a product file lies in a folder the order does not name,
# or when an allowed exception no longer occurs (remove it then). Run by CTest
# as "layers.includes_follow_the_layer_order".
#   cmake -DSOURCE_DIR=<source root> -P CheckLayerIncludes.cmake
cmake_policy(SET CMP0057 NEW)
if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

# From the bottom up; a file belongs to the longest folder that holds it.
# Folders joined by "|" share a layer and may include each other: each such
# group still holds models and screens together and waits to be split.
set(layer_order
  platform
  engine/core
  engine/session
  engine/net
  engine/app
  framework/session
  framework/ui
  # The shell's game object owns the lobby model and the services, whose
  # screens (lobby, achievements, social services) stand on the shell.
  "framework/app|framework/lobby|framework/services"
  game/context
  game/rules
  game/tablemodel
  game/session
  # The usage events of the session, the table, the screens and the game object.
  game/analytics
  game/ai
  game/challenges
  game/statistics
  game/table
  # The achievements screen is built of the settings' tabs, and the screens'
  # registry makes it.
  "game/screens|game/achievements"
  game/app
  app)
set(product_roots platform engine framework game app)

# Known inversions, "<file>: <included header>", each with the work that
# removes it.
set(allowed)

function(layer_of path out)
  set(best "")
  set(best_rank -1)
  set(rank 0)
  string(LENGTH "${path}" path_n)
  foreach(group IN LISTS layer_order)
    string(REPLACE "|" ";" members "${group}")
    foreach(layer IN LISTS members)
      string(LENGTH "${layer}" n)
      string(LENGTH "${best}" best_n)
      if(path_n GREATER n AND n GREATER best_n)
        string(SUBSTRING "${path}" 0 ${n} head)
        string(SUBSTRING "${path}" ${n} 1 slash)
        if(head STREQUAL layer AND slash STREQUAL "/")
          set(best "${layer}")
          set(best_rank ${rank})
        endif()
      endif()
    endforeach()
    math(EXPR rank "${rank} + 1")
  endforeach()
  set(${out} ${best_rank} PARENT_SCOPE)
  set(${out}_NAME "${best}" PARENT_SCOPE)
endfunction()

set(problems "")
set(used_exceptions "")
set(include_regex "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">]")
foreach(root IN LISTS product_roots)
  file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}"
       "${SOURCE_DIR}/${root}/*.h" "${SOURCE_DIR}/${root}/*.hpp"
       "${SOURCE_DIR}/${root}/*.cpp" "${SOURCE_DIR}/${root}/*.c")
  foreach(f IN LISTS files)
    layer_of("${f}" from)
    if(from LESS 0)
      list(APPEND problems "${f}: its folder has no place in the layer order (cmake/CheckLayerIncludes.cmake)")
      continue()
    endif()
    file(STRINGS "${SOURCE_DIR}/${f}" lines REGEX "${include_regex}")
    foreach(line IN LISTS lines)
      string(REGEX REPLACE "${include_regex}.*" "\\1" header "${line}")
      string(REGEX MATCH "^[^/]+" first "${header}")
      if(NOT first IN_LIST product_roots OR NOT EXISTS "${SOURCE_DIR}/${header}")
        continue()
      endif()
      layer_of("${header}" to)
      if(to LESS 0)
        list(APPEND problems "${f}: includes ${header}, whose folder has no place in the layer order")
      elseif(to GREATER from)
        set(entry "${f}: ${header}")
        if(entry IN_LIST allowed)
          list(APPEND used_exceptions "${entry}")
        else()
          list(APPEND problems "${f} (${from_NAME}) includes ${header} (${to_NAME}), a folder above it")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()

foreach(entry IN LISTS allowed)
  if(NOT entry IN_LIST used_exceptions)
    list(APPEND problems "the allowed exception \"${entry}\" no longer occurs: remove it from cmake/CheckLayerIncludes.cmake")
  endif()
endforeach()

if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "the layer order is broken:\n  ${text}")
endif()
list(LENGTH allowed n)
message(STATUS "every include follows the layer order (${n} known exceptions)")

# Checks the include lines of src/ against the engine's layers: a module
# includes only modules of its own layer and the layers below, the modules
# of one layer include each other without a cycle, and no file of the game
# world names an SDL header.
#
#   cmake -DSOURCE_DIR=<repository> -P scripts/check_layers.cmake

# Lowest first. Within the layers named in ORDERED_LAYERS a module may also
# include only modules listed before it in its own layer, which keeps those
# layers free of cycles. The display and input modules, and the modules of
# the game world, still include each other both ways; they are checked
# against the layers below and above them only.
set(LAYER_1 platform options variants paths imagefile)
set(LAYER_2 zu_pm zu_ca)
set(LAYER_3 fmchip sound zu_vl input zu_vh text)
set(LAYER_4 level actors doors enemies player view3d playloop sprites)
set(LAYER_5 config savegame screens hm_game menu)
set(LAYER_6 startup)
set(WORLD_LAYER 4)
set(ORDERED_LAYERS 1 2 5 6)

# Known includes that still go up a layer, each with what removes it. New
# ones are refused.
set(ALLOWED
  # CA_DrawFullScreenPicture belongs with the pictures in zu_vh.
  "zu_ca/ca_graphics.cpp -> zu_vl"
  # CA_LoadEffectSet reads the sound mode; it should be given it.
  "zu_ca/ca_audio.cpp -> sound")

if(NOT SOURCE_DIR)
  get_filename_component(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()

set(rank 0)
foreach(layer RANGE 1 6)
  foreach(module ${LAYER_${layer}})
    set(layer_of_${module} ${layer})
    set(rank_of_${module} ${rank})
    math(EXPR rank "${rank} + 1")
  endforeach()
endforeach()

file(GLOB_RECURSE files RELATIVE "${SOURCE_DIR}/src" "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp")
set(problems 0)
foreach(file ${files})
  if(file STREQUAL "main.cpp")
    continue()
  endif()
  string(REGEX REPLACE "/.*" "" module "${file}")
  if(NOT DEFINED layer_of_${module})
    message(SEND_ERROR "src/${file}: module '${module}' has no layer in scripts/check_layers.cmake")
    math(EXPR problems "${problems} + 1")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/src/${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    if(line MATCHES "#[ \t]*include[ \t]*<(SDL[^>]*)>")
      if(layer_of_${module} EQUAL WORLD_LAYER)
        message(SEND_ERROR "src/${file}: the game world includes <${CMAKE_MATCH_1}>")
        math(EXPR problems "${problems} + 1")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*\"([a-z0-9_]+)/[^\"]*\"")
      set(target "${CMAKE_MATCH_1}")
      if(target STREQUAL module OR NOT DEFINED layer_of_${target})
        continue()
      endif()
      list(FIND ALLOWED "${file} -> ${target}" allowed)
      list(FIND ORDERED_LAYERS "${layer_of_${module}}" ordered)
      if(allowed GREATER -1)
        continue()
      endif()
      if(layer_of_${target} GREATER layer_of_${module})
        message(SEND_ERROR "src/${file}: '${target}' is in layer ${layer_of_${target}}, above '${module}' (layer ${layer_of_${module}}): ${line}")
        math(EXPR problems "${problems} + 1")
      elseif(ordered GREATER -1 AND layer_of_${target} EQUAL layer_of_${module} AND
             rank_of_${target} GREATER rank_of_${module})
        message(SEND_ERROR "src/${file}: '${target}' comes after '${module}' in layer ${layer_of_${module}}: ${line}")
        math(EXPR problems "${problems} + 1")
      endif()
    endif()
  endforeach()
endforeach()

if(problems GREATER 0)
  message(FATAL_ERROR "${problems} include(s) break the layers")
endif()
message(STATUS "layers: every include of src/ keeps to the layers")

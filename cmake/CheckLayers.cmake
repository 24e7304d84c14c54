cmake_minimum_required(VERSION 3.25)

# Fails when a file includes a header of a layer above its own, or when the model includes
# anything of Qt or the framework. Run by CTest as layer_check:
#   cmake -DSOURCE_DIR=<repository> -P cmake/CheckLayers.cmake
#
# A layer may include its own headers and those of the layers listed for it, and single headers
# listed by path; anything else under src/ is a wrong-way include. Folders of src/ not listed here
# are new layers that must be added.

set(allowed_model_profile "model/profile")
set(allowed_model "model")
# Text at the Qt boundary converts through the profile engine's iconv helper.
set(allowed_base "base;model/profile")
set(allowed_framework "framework;base")
# The resource tables name the framework's ids, constants only, and link no framework.
set(allowed_resources "resources;base;model;framework/ids.h")
# The board's pictures know no window: the chart tool draws them without the framework.
set(allowed_board "board;base;model;resources")
# Sheets as files and on paged devices, drawn from the board's sheet layout.
set(allowed_sheet "sheet;board;model;base/module_file.h")
set(allowed_drawing "drawing;board;base;model;framework;resources")
# The sound layer opens its player module as the other layers open theirs.
set(allowed_audio "audio;model;base/module_file.h")
set(allowed_shell "shell;drawing;board;sheet;audio;model;base;framework;resources")
set(allowed_chart "chart;board;sheet;audio;model;base;resources")
# Layers that must build without Qt, and so without the framework stand-in on it.
set(pure_layers "model;model/profile")

if(NOT SOURCE_DIR)
  message(FATAL_ERROR "SOURCE_DIR is not set")
endif()

# The layer of a path relative to src/: model/profile is a layer of its own inside model.
function(layer_of path out)
  if(path MATCHES "^model/profile/")
    set(${out} "model/profile" PARENT_SCOPE)
  elseif(path MATCHES "^([a-z_]+)/")
    set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()

file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}/src"
     "${SOURCE_DIR}/src/*.h" "${SOURCE_DIR}/src/*.cpp")
# The resource tables' sources sit beside their data, outside src/, in the resources layer.
file(GLOB resource_tables RELATIVE "${SOURCE_DIR}/resources" "${SOURCE_DIR}/resources/*.cpp")
list(TRANSFORM resource_tables PREPEND "../resources/")
set(problems "")
foreach(source IN LISTS sources resource_tables)
  if(source MATCHES "^\\.\\./resources/")
    set(layer "resources")
  else()
    layer_of("${source}" layer)
  endif()
  cmake_path(NORMAL_PATH source OUTPUT_VARIABLE normal)
  set(shown "src/${normal}")
  cmake_path(NORMAL_PATH shown)
  string(REPLACE "/" "_" layer_var "${layer}")
  if(NOT DEFINED allowed_${layer_var})
    string(APPEND problems "${shown}: layer '${layer}' has no rules in CheckLayers.cmake\n")
    continue()
  endif()
  file(STRINGS "${SOURCE_DIR}/src/${source}" includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(header "${CMAKE_MATCH_1}")
      layer_of("${header}" target)
      if(target STREQUAL "")
        # Only the folder's own headers may be named without their layer.
        get_filename_component(folder "${SOURCE_DIR}/src/${source}" DIRECTORY)
        if(NOT EXISTS "${folder}/${header}")
          string(APPEND problems "${shown}: \"${header}\" is not included by layer\n")
        endif()
      elseif(NOT target IN_LIST allowed_${layer_var} AND NOT header IN_LIST allowed_${layer_var})
        # The profile engine is part of the model for every layer that may use the model.
        if(NOT (target STREQUAL "model/profile" AND "model" IN_LIST allowed_${layer_var}))
          string(APPEND problems "${shown}: ${layer} includes ${target} (\"${header}\")\n")
        endif()
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<(Q[A-Za-z]*|qt[a-z]*)[/>.]" AND layer IN_LIST pure_layers)
      string(APPEND problems "${shown}: the ${layer} layer includes Qt (${line})\n")
    endif()
  endforeach()
endforeach()

# The model's tests run without Qt too.
file(GLOB_RECURSE model_tests RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/tests/model/*.h"
     "${SOURCE_DIR}/tests/model/*.cpp")
foreach(test IN LISTS model_tests)
  file(STRINGS "${SOURCE_DIR}/${test}" includes REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS includes)
    if(line MATCHES "#[ \t]*include[ \t]*<(Q[A-Za-z]*|qt[a-z]*)[/>.]"
       OR (line MATCHES "#[ \t]*include[ \t]*\"([a-z_]+)/" AND NOT CMAKE_MATCH_1 STREQUAL "model"))
      string(APPEND problems "${test}: a model test includes more than the model (${line})\n")
    endif()
  endforeach()
endforeach()

if(problems)
  message("${problems}")
  message(FATAL_ERROR "Wrong-way includes: see the lines above")
endif()
list(LENGTH sources count)
message(STATUS "Layers hold in ${count} files")

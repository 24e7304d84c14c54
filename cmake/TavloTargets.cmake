# Compiler flags and one helper per kind of target, so that every layer is built the same way.

set(TAVLO_WARNINGS -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wimplicit-fallthrough)

if(TAVLO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
endif()

# A release build gives each function and datum its own section, so that the programs' link can
# drop what they never reach: less of the program to map and page in at every start.
if(NOT TAVLO_SANITIZE AND CMAKE_BUILD_TYPE STREQUAL "Release")
  add_compile_options(-ffunction-sections -fdata-sections)
  set(TAVLO_PROGRAM_LINK_OPTIONS -Wl,--gc-sections -Wl,-O1 -Wl,--as-needed)
endif()

# tavlo_library(NAME SOURCES... [PUBLIC_DEPS ...] [PRIVATE_DEPS ...])
# One static library per folder; the include root is src/, so headers are included by layer
# ("model/chord_library.h") and a wrong-way include fails to link.
function(tavlo_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;PUBLIC_DEPS;PRIVATE_DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  tavlo_own_code(${name})
endfunction()

# Warnings are errors in our own code, never in Qt's or the test frameworks' headers.
function(tavlo_own_code name)
  target_compile_options(${name} PRIVATE ${TAVLO_WARNINGS})
  set_target_properties(${name} PROPERTIES COMPILE_WARNING_AS_ERROR ON)
  target_compile_definitions(${name} PRIVATE QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII
                                             QT_NO_CAST_FROM_BYTEARRAY)
endfunction()

# tavlo_test(NAME SOURCES... DEPS ...): one GoogleTest executable, run by CTest on the offscreen
# platform unless the test says otherwise.
function(tavlo_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest)
  tavlo_own_code(${name})
  target_compile_definitions(${name} PRIVATE TAVLO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 300)
endfunction()

# tavlo_module(NAME SOURCES... LIBS ...): a module that the program or tavlo-chart loads when it
# is first needed, so that a start does not load the libraries behind it. The build puts it beside
# the programs; an installed program has it in lib/tavlo (cmake/TavloInstall.cmake).
function(tavlo_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/src/shell
                                           PREFIX "" CXX_VISIBILITY_PRESET hidden)
  tavlo_own_code(${name})
endfunction()

# tavlo_finds_module(TARGET MODULE MACRO): TARGET opens MODULE through modules::OpenModule, with
# MACRO_NAME its file name and MACRO_BUILT where this build makes it.
function(tavlo_finds_module target module macro)
  target_link_libraries(${target} PRIVATE tavlo_modules)
  target_compile_definitions(${target} PRIVATE ${macro}_NAME="$<TARGET_FILE_NAME:${module}>"
                                               ${macro}_BUILT="$<TARGET_FILE:${module}>")
  add_dependencies(${target} ${module})
endfunction()

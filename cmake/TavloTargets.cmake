# Compiler flags and one helper per kind of target, so that every layer is built the same way.

set(TAVLO_WARNINGS -Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wimplicit-fallthrough)

if(TAVLO_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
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

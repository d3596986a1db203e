# The SDK layer's build switches. Every known switch is declared in a SWITCH file of sdk/ (a name a line,
# then what it takes into the build); `penstroke-author apply-sdk` writes the ones this build has on to
# resources/SDKTools/Switches.json ("defines"). Each known switch becomes a macro of 0 or 1 in the
# generated header sdk/BuildSwitches.h, and the list of names is sdk/KnownSwitches.h for the authoring
# tool. cmake/Sources.cmake says which folders each switch gates.
set(PENSTROKE_SWITCHES_FILE "${CMAKE_CURRENT_SOURCE_DIR}/resources/SDKTools/Switches.json"
    CACHE FILEPATH "The SDK build switches written by penstroke-author apply-sdk")
option(PENSTROKE_SWITCHES_OFF "Build with every SDK switch off" OFF)
set(PENSTROKE_SWITCHES_LEFT_OUT "" CACHE STRING "SDK switches built as off, whatever the switches file says")

file(GLOB_RECURSE switch_declarations CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/sdk/*/SWITCH")
set(PENSTROKE_KNOWN_SWITCHES)
foreach(declaration ${switch_declarations})
  file(STRINGS "${declaration}" lines)
  foreach(line ${lines})
    if(line MATCHES "^#" OR line MATCHES "^[ \t]*$")
      continue()
    endif()
    if(NOT line MATCHES "^(SDK_[A-Z0-9_]+)[ \t]+[^ \t]")
      message(FATAL_ERROR "${declaration}: \"${line}\" is not a switch name followed by what it takes into the build")
    endif()
    if(CMAKE_MATCH_1 IN_LIST PENSTROKE_KNOWN_SWITCHES)
      message(FATAL_ERROR "${declaration}: ${CMAKE_MATCH_1} is declared twice")
    endif()
    list(APPEND PENSTROKE_KNOWN_SWITCHES ${CMAKE_MATCH_1})
  endforeach()
endforeach()

set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PENSTROKE_SWITCHES_FILE}")
file(READ "${PENSTROKE_SWITCHES_FILE}" switches_document)
set(PENSTROKE_SWITCHES)
if(NOT PENSTROKE_SWITCHES_OFF)
  string(JSON count LENGTH "${switches_document}" defines)
  if(count GREATER 0)
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
      string(JSON switch GET "${switches_document}" defines ${i})
      list(APPEND PENSTROKE_SWITCHES ${switch})
    endforeach()
  endif()
endif()
foreach(switch ${PENSTROKE_SWITCHES} ${PENSTROKE_SWITCHES_LEFT_OUT})
  if(NOT switch IN_LIST PENSTROKE_KNOWN_SWITCHES)
    message(FATAL_ERROR "Switch ${switch} (in ${PENSTROKE_SWITCHES_FILE} or PENSTROKE_SWITCHES_LEFT_OUT) is not "
                        "declared in a SWITCH file of sdk/")
  endif()
endforeach()
if(PENSTROKE_SWITCHES_LEFT_OUT)
  list(REMOVE_ITEM PENSTROKE_SWITCHES ${PENSTROKE_SWITCHES_LEFT_OUT})
endif()

set(switch_lines)
set(name_lines)
foreach(switch ${PENSTROKE_KNOWN_SWITCHES})
  if(switch IN_LIST PENSTROKE_SWITCHES)
    string(APPEND switch_lines "#define ${switch} 1\n")
  else()
    string(APPEND switch_lines "#define ${switch} 0\n")
  endif()
  string(APPEND name_lines "    \"${switch}\",\n")
endforeach()
list(LENGTH PENSTROKE_KNOWN_SWITCHES known_count)
set(PENSTROKE_GENERATED_DIR "${CMAKE_BINARY_DIR}/generated")
file(CONFIGURE OUTPUT "${PENSTROKE_GENERATED_DIR}/sdk/BuildSwitches.h"
     CONTENT "#pragma once\n// Generated from ${PENSTROKE_SWITCHES_FILE}; do not edit.\n${switch_lines}" @ONLY)
file(CONFIGURE OUTPUT "${PENSTROKE_GENERATED_DIR}/sdk/KnownSwitches.h"
     CONTENT "#pragma once\n// Generated from the SWITCH files of sdk/; do not edit.\n#include <array>\n#include <string_view>\n\n\
namespace SDK {\n\ninline constexpr std::array<std::string_view, ${known_count}> kKnownSwitches = {\n${name_lines}};\n\n}  // namespace SDK\n"
     @ONLY)
message(STATUS "SDK switches on: ${PENSTROKE_SWITCHES}")

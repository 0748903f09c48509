# Checks that no object-library area uses a symbol that only an area above it
# defines (cmake/ZrvnLayers.cmake). Run by the build:
#
#   cmake -DAREAS=<areas file> -DNM=<nm> -DSTAMP=<file> -P ZrvnLayerSymbols.cmake
#
# The areas file sets ZRVN_AREAS and, per area, ZRVN_LAYERS_<area> (the area
# and the layers it may use) and ZRVN_OBJECTS_<area>. A symbol that no area
# defines comes from a system library; the link of the library resolves it.
# On success it touches STAMP, and it reads nothing while no object is newer.
cmake_minimum_required(VERSION 3.25)
include(${AREAS})

# Nothing to read again when no object changed since the last success.
set(changed FALSE)
foreach(area ${ZRVN_AREAS})
  foreach(object ${ZRVN_OBJECTS_${area}})
    if(NOT EXISTS ${STAMP} OR ${object} IS_NEWER_THAN ${STAMP} OR ${AREAS} IS_NEWER_THAN ${STAMP})
      set(changed TRUE)
      break()
    endif()
  endforeach()
endforeach()
if(NOT changed)
  return()
endif()

# The symbols of some objects as nm prints them, "<name> <type> ...", a list.
function(read_symbols out which)
  execute_process(COMMAND ${NM} -P ${which} ${ARGN}
    OUTPUT_VARIABLE text RESULT_VARIABLE failed ERROR_VARIABLE errors)
  if(failed)
    message(FATAL_ERROR "nm failed: ${errors}")
  endif()
  string(REGEX MATCHALL "[^\n]+" lines "${text}")
  set(${out} ${lines} PARENT_SCOPE)
endfunction()

# Which areas define each symbol: the variable "defined_<symbol>". Mangled
# names are plain identifiers; a name that is not cannot be a variable.
foreach(area ${ZRVN_AREAS})
  read_symbols(lines --defined-only ${ZRVN_OBJECTS_${area}})
  foreach(line ${lines})
    if(line MATCHES "^([A-Za-z0-9_.]+) [A-TV-Zuiv] ")
      list(APPEND defined_${CMAKE_MATCH_1} ${area})
    endif()
  endforeach()
endforeach()

set(faults)
foreach(area ${ZRVN_AREAS})
  read_symbols(lines --undefined-only ${ZRVN_OBJECTS_${area}})
  foreach(line ${lines})
    if(NOT line MATCHES "^([A-Za-z0-9_.]+) U")
      continue()
    endif()
    set(symbol ${CMAKE_MATCH_1})
    set(owners ${defined_${symbol}})
    if(NOT owners)
      continue()
    endif()
    set(below FALSE)
    foreach(owner ${owners})
      if(owner IN_LIST ZRVN_LAYERS_${area})
        set(below TRUE)
      endif()
    endforeach()
    if(NOT below)
      list(APPEND faults "${area} uses ${symbol}, defined in ${owners}")
    endif()
  endforeach()
endforeach()
if(faults)
  list(REMOVE_DUPLICATES faults)
  string(REPLACE ";" "\n" faults "${faults}")
  message(FATAL_ERROR "${faults}\nAn area uses only its own layers; a call up a layer goes through an interface the lower layer defines.")
endif()
file(TOUCH ${STAMP})

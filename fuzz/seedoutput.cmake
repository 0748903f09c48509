# Runs one seed of a fuzz target with ZRVN_FUZZ_REACH set and its output
# kept in OUT (ZRVN_FUZZ_OUT), then checks that OUT holds what the seed must
# make: every file of FILES (paths relative to OUT), and at least one file
# matching each pattern of GLOBS. A seed that breaks a promise, misses a
# point of the target, or leaves a file unmade fails.
#
#   cmake -DTARGET=<program> -DSEED=<file> -DOUT=<folder>
#         -DFILES=<a,b> -DGLOBS=<pattern,pattern> -P seedoutput.cmake
foreach(var TARGET SEED OUT)
  if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
    message(FATAL_ERROR "seedoutput: ${var} is not set")
  endif()
endforeach()

string(REPLACE "," ";" FILES "${FILES}")
string(REPLACE "," ";" GLOBS "${GLOBS}")
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env ZRVN_FUZZ_REACH=1 ZRVN_FUZZ_OUT=${OUT} ${TARGET} ${SEED}
  RESULT_VARIABLE result
  OUTPUT_VARIABLE output
  ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "seedoutput: ${TARGET} ${SEED} exited with ${result}:\n${output}")
endif()

set(missing "")
foreach(name ${FILES})
  if(NOT EXISTS ${OUT}/${name})
    list(APPEND missing ${name})
  endif()
endforeach()
foreach(pattern ${GLOBS})
  file(GLOB_RECURSE found LIST_DIRECTORIES false RELATIVE ${OUT} ${OUT}/${pattern})
  if(found STREQUAL "")
    list(APPEND missing "a file matching ${pattern}")
  else()
    message(STATUS "seedoutput: ${pattern}: ${found}")
  endif()
endforeach()
if(missing)
  file(GLOB_RECURSE made LIST_DIRECTORIES false RELATIVE ${OUT} ${OUT}/*)
  string(REPLACE ";" "\n  " made "${made}")
  string(REPLACE ";" ", " missing "${missing}")
  message(FATAL_ERROR "seedoutput: ${SEED} did not make ${missing}; it made:\n  ${made}")
endif()
message(STATUS "seedoutput: ${SEED} made everything it must")

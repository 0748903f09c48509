# Every fuzz target states what it holds its reader to and what its seeds
# must reach: its opening comment lists its promises ("Promises" or "What
# must hold") and the points of them ("Points the seeds reach"), its source
# names at least one point (`TFuzzPoint`, fuzz/support/fuzzreach.h), and it
# has a seed corpus. The fuzz tree's seed replay then checks that the seeds
# reach those points; this check runs in every build.
#
#   cmake -DFUZZ=<folder of the targets> -P fuzzpromises.cmake
cmake_minimum_required(VERSION 3.25)

file(GLOB readers LIST_DIRECTORIES true ${FUZZ}/*)
set(faults)
set(targets 0)
foreach(dir ${readers})
  get_filename_component(reader ${dir} NAME)
  set(source ${dir}/${reader}_fuzz.cpp)
  if(NOT EXISTS ${source})
    continue()
  endif()
  math(EXPR targets "${targets} + 1")
  file(READ ${source} text)
  # The opening comment: the lines up to the first that is not a comment.
  string(REGEX MATCH "^(//[^\n]*\n)+" opening "${text}")
  string(REGEX REPLACE "\n// *" " " opening "${opening}")
  if(NOT opening MATCHES "Promises|What must hold")
    list(APPEND faults "${reader}: its opening comment lists no promises")
  endif()
  if(NOT opening MATCHES "Points the seeds reach")
    list(APPEND faults "${reader}: its opening comment names no points the seeds reach")
  endif()
  if(NOT text MATCHES "TFuzzPoint [A-Za-z]+\\(\"")
    list(APPEND faults "${reader}: it names no point of its promises (TFuzzPoint)")
  endif()
  file(GLOB seeds ${dir}/corpus/*)
  if(NOT seeds)
    list(APPEND faults "${reader}: it has no seed corpus")
  endif()
endforeach()

if(targets EQUAL 0)
  message(FATAL_ERROR "No fuzz target in ${FUZZ}")
endif()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "Fuzz targets without their promises:\n  ${text}")
endif()
message(STATUS "${targets} fuzz targets list their promises and the points their seeds reach")

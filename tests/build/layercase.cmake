# One test of the layer rule: copies the small tree of areas (TREE) into WORK,
# lays the files of CASES/<CASE> over it, then configures and builds it with
# the layer module of ZRVN_CMAKE_DIR. Without REFUSAL the tree must build;
# with it the configure or the build must fail and say REFUSAL (a regular
# expression), so that a case fails for its own fault and no other.
#
#   cmake -DTREE=... -DCASES=... -DCASE=... -DWORK=... -DZRVN_CMAKE_DIR=...
#         -DGENERATOR=... -DCXX=... [-DREFUSAL=<regex>] -P layercase.cmake
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK})
file(COPY ${TREE}/ DESTINATION ${WORK}/tree)
# Copied file by file: file(COPY) would skip a file of the same time stamp.
file(GLOB_RECURSE overlay RELATIVE ${CASES}/${CASE} ${CASES}/${CASE}/*)
foreach(file ${overlay})
  file(COPY_FILE ${CASES}/${CASE}/${file} ${WORK}/tree/${file})
endforeach()

execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${WORK}/tree -B ${WORK}/build -G ${GENERATOR}
    -DCMAKE_CXX_COMPILER=${CXX} -DZRVN_CMAKE_DIR=${ZRVN_CMAKE_DIR}
  RESULT_VARIABLE configured OUTPUT_VARIABLE log ERROR_VARIABLE log)
set(built 1)
if(configured EQUAL 0)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${WORK}/build --parallel 2
    RESULT_VARIABLE built OUTPUT_VARIABLE buildLog ERROR_VARIABLE buildLog)
  string(APPEND log "${buildLog}")
endif()

if(NOT REFUSAL)
  if(NOT configured EQUAL 0 OR NOT built EQUAL 0)
    message(FATAL_ERROR "The tree of areas does not build:\n${log}")
  endif()
  return()
endif()
if(configured EQUAL 0 AND built EQUAL 0)
  message(FATAL_ERROR "The build accepted the case ${CASE}:\n${log}")
endif()
# CMake wraps its messages: the refusal is looked for with the lines joined.
string(REGEX REPLACE "[ \t\r\n]+" " " flat "${log}")
if(NOT flat MATCHES "${REFUSAL}")
  message(FATAL_ERROR "The case ${CASE} failed, but not with \"${REFUSAL}\":\n${log}")
endif()

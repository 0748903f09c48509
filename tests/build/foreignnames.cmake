# No text of the suite's built libraries, programs and plug-ins names the
# editor kit that the original embedded: the suite ships its own kit, and a
# menu, a message or a string naming the other would claim a product the
# suite does not ship. Every regular file of the system directory is read
# as bytes.
#
#   cmake -DSYSTEM_DIR=<build>/bin -P foreignnames.cmake
cmake_minimum_required(VERSION 3.25)

file(GLOB_RECURSE files LIST_DIRECTORIES false "${SYSTEM_DIR}/*")
set(naming)
foreach(file ${files})
  file(STRINGS "${file}" found REGEX "[Cc][Oo][Dd][Ee][Ww][Rr][Ii][Gg][Hh][Tt]" LIMIT_COUNT 1)
  if(found)
    list(APPEND naming "${file}: ${found}")
  endif()
endforeach()
list(LENGTH files count)
if(count EQUAL 0)
  message(FATAL_ERROR "no file in ${SYSTEM_DIR}")
endif()
if(naming)
  string(REPLACE ";" "\n" naming "${naming}")
  message(FATAL_ERROR "texts naming the other editor kit:\n${naming}")
endif()

# Writes the capture grammar that bison reads: capturegrammar.y with its
# marker line `%token @CAPTURE_TOKENS@` replaced by the declarations of the
# named tokens of tokens.h, each with its code, all on that one line so that
# every other line keeps its number (bison's line directives then point at
# the same lines in the copy as in the source).
#
#   cmake -DTOKENS=<tokens.h> -DGRAMMAR=<capturegrammar.y> -DOUTPUT=<copy>
#         -P grammartokens.cmake
#
# The named tokens are the enumerators of tokens.h with a code above 256
# (below lie the single characters, the end of input and bison's own error
# token).

set(marker "%token @CAPTURE_TOKENS@")

file(STRINGS ${TOKENS} enumerators REGEX "^[ \t]*TK_[A-Z0-9_]+[ \t]*=[ \t]*[0-9]+[ \t]*,")
set(declarations "")
foreach(line ${enumerators})
  string(REGEX MATCH "(TK_[A-Z0-9_]+)[ \t]*=[ \t]*([0-9]+)" matched "${line}")
  if(CMAKE_MATCH_2 GREATER 256)
    string(APPEND declarations " ${CMAKE_MATCH_1} ${CMAKE_MATCH_2}")
  endif()
endforeach()
if(declarations STREQUAL "")
  message(FATAL_ERROR "${TOKENS}: no named token (TK_NAME = code, with a code above 256)")
endif()

file(READ ${GRAMMAR} grammar)
string(REGEX MATCHALL "${marker}" markers "${grammar}")
list(LENGTH markers count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "${GRAMMAR}: needs the line '${marker}' once, has it ${count} times")
endif()
string(REPLACE "${marker}" "%token${declarations}" grammar "${grammar}")
file(WRITE ${OUTPUT} "${grammar}")

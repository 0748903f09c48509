# Refuses the includes that climb out of a target's include root
# (cmake/ZrvnLayers.cmake): a path with "..", an absolute path, and a quoted
# path found next to the including file (with STRICT any such path, else one
# that reaches into a subfolder), and, unless QT is ON, an include of a Qt
# header (<QWidget>, <QtCore/QObject>, <Qsci/qsciscintilla.h>): only the
# areas of the user interface on Qt may use Qt, every other area talks to
# them. Run by the build:
#
#   cmake -DFILES=<file listing the files> -DSTRICT=ON|OFF [-DQT=ON|OFF] -DSTAMP=<file>
#         -P ZrvnIncludeCheck.cmake
#
# On success it touches STAMP.
cmake_minimum_required(VERSION 3.25)
file(STRINGS ${FILES} files)
set(faults)
foreach(file ${files})
  get_filename_component(dir ${file} DIRECTORY)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
  foreach(line ${lines})
    if(NOT line MATCHES "include[ \t]*([\"<])([^\">]*)")
      continue()
    endif()
    set(quote ${CMAKE_MATCH_1})
    set(path ${CMAKE_MATCH_2})
    if(NOT QT AND quote STREQUAL "<" AND path MATCHES "^Q[A-Za-z0-9_]*(/|$)")
      list(APPEND faults "${file}: include <${path}> is a Qt header; only the user-interface areas use Qt")
    elseif(path MATCHES "(^|/)\\.\\.(/|$)" OR path MATCHES "^/")
      list(APPEND faults "${file}: include \"${path}\" leaves the include root")
    elseif(quote STREQUAL "\"" AND EXISTS ${dir}/${path} AND (STRICT OR path MATCHES "/"))
      list(APPEND faults "${file}: include \"${path}\" is found next to the file, not through the include root")
    endif()
  endforeach()
endforeach()
if(faults)
  string(REPLACE ";" "\n" faults "${faults}")
  message(FATAL_ERROR "${faults}\nIncludes start at src/ (\"kernel/pathname.h\") and reach only the layers below.")
endif()
file(TOUCH ${STAMP})

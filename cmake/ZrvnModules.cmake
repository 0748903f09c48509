# What every library and program of the suite carries besides its code: a
# version block, and for a program, its own resource tables found by its
# handle.
#
#   zrvn_version_block(<target>)
#
# gives a library or program the suite's version block (platform/
# versionblock.h), written by the build from the suite's version, maker and
# copyright in src/kernel/suiteversion.h and, for the file itself, its type
# (program or library), its file name, its target name as internal name and
# the target property ZRVN_DESCRIPTION as file description ("Zorvane" and the
# target name when it is not set). The block is compiled into an object
# library of its own, <target>_version, whose root holds the kernel's and the
# platform's headers only.
#
#   zrvn_program_resources(<target> [DESCRIPTION <text>])
#
# makes a program's own resource tables (strings, icons, bitmaps, cursors,
# user data..., declared with the macros of platform/resmodule.h,
# platform/restables.h, platform/icon.h and platform/cursor.h in any of its
# sources) visible by the program's handle, and gives it its version block.
# The linker exports the table entries ("Zrvn...Table") and nothing else of
# the program: the look-up of a module's table is by its exported name
# (platform::GetProcAddress), the same for a program as for a plug-in, with no
# registration to run before a look-up or to undo at unload, and no other
# symbol of the program can stand in for a library's own.
#
#   zrvn_module_resources(<folder>)
#
# called once every target exists, does the above for every library and
# program defined in <folder> and below it, so that a new library or program
# of the suite gets its block, and a program its tables, without a line of
# its own. Every target it served is in the global property
# ZRVN_MODULE_TARGETS.

set(ZRVN_MODULES_BLOCKS ${CMAKE_BINARY_DIR}/versionblocks CACHE INTERNAL "The generated version blocks")

function(zrvn_version_block target)
  if(TARGET ${target}_version)
    return()
  endif()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    set(fileType VFT_APP)
  else()
    set(fileType VFT_DLL)
  endif()
  get_target_property(description ${target} ZRVN_DESCRIPTION)
  if(NOT description)
    set(description "Zorvane ${target}")
  endif()
  string(REPLACE "\\" "\\\\" description "${description}")
  string(REPLACE "\"" "\\\"" description "${description}")
  set(source ${ZRVN_MODULES_BLOCKS}/${target}.cpp)
  file(GENERATE OUTPUT ${source} CONTENT
"// The version block of $<TARGET_FILE_NAME:${target}>, written by the build.
#include \"kernel/suiteversion.h\"

ZRVN_SUITE_VERSION_BLOCK(${fileType}, \"${description}\", \"${target}\", \"$<TARGET_FILE_NAME:${target}>\")
")
  add_library(${target}_version OBJECT ${source})
  _zrvn_make_root(${target}_version "kernel;platform")
  target_sources(${target} PRIVATE $<TARGET_OBJECTS:${target}_version>)
  set_property(GLOBAL APPEND PROPERTY ZRVN_MODULE_TARGETS ${target})
endfunction()

function(zrvn_program_resources target)
  cmake_parse_arguments(ARG "" "DESCRIPTION" "" ${ARGN})
  if(ARG_DESCRIPTION)
    set_target_properties(${target} PROPERTIES ZRVN_DESCRIPTION "${ARG_DESCRIPTION}")
  endif()
  target_link_options(${target} PRIVATE "-Wl,--export-dynamic-symbol=Zrvn*Table")
  zrvn_version_block(${target})
endfunction()

# The targets of `folder` and of every folder below it.
function(_zrvn_targets_below out folder)
  get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
  foreach(subfolder ${subfolders})
    _zrvn_targets_below(below ${subfolder})
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

function(zrvn_module_resources folder)
  _zrvn_targets_below(targets ${folder})
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      zrvn_program_resources(${target})
    elseif(type STREQUAL "SHARED_LIBRARY" OR type STREQUAL "MODULE_LIBRARY")
      zrvn_version_block(${target})
    endif()
  endforeach()
endfunction()

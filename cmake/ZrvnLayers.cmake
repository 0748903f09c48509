# The layers of the tree, enforced by the build.
#
# Each area of src/ is a folder with its own CMakeLists.txt, named by its path
# under src/ ("kernel", "platform/dao", "resources/errtexts"). Every target of
# an area sees src/ through an include root of its own, made of symbolic
# links to its area's folder and to the folders of the layers it may use; an
# include that goes up a layer is then a missing file and fails the build.
# Includes start at src/ ("kernel/pathname.h"), so the same text works in
# every layer. A folder that holds the folder of another area shows it only
# to the roots that use that area.
#
# Three checks close the ways around the roots, all part of the normal build:
# - every source and header is scanned for includes that climb out of the
#   root ("../model/enums.h", absolute paths, or a path found next to the
#   including file instead of through the root);
# - every header of an area is compiled alone, through the area's root, so a
#   header that no source includes is held to the same rule;
# - the objects of the object-library areas are checked with nm: a symbol
#   that an area uses must not be defined only by an area above it, which an
#   upward call through a local declaration would otherwise slip through a
#   link that puts both into one library.
#
#   zrvn_area(<area> [QT] [USES <areas>...]
#             [LIBRARY <name> | PROGRAM <name> | OBJECTS <name>]
#             [SOURCES <files>...] [LIBS <libraries>...]
#             [PRIVATE_LIBS <libraries>... [PRIVATE_HEADERS <paths>...]])
#
# USES names the areas directly below; their own layers come along. SOURCES
# defaults to the .cpp files of the area's folder and of its sub-folders
# (rooms of one area; a sub-folder with a CMakeLists.txt is an area of its
# own and not among them). QT lets the area include Qt's headers: only the
# user-interface areas on Qt do; in every other area of src/ the build
# refuses an include of a Qt header (targets made outside src/, the tests
# and fuzz targets, may include Qt). Without LIBRARY, PROGRAM or
# OBJECTS the area is an object library zrvn_<area> whose objects go into the
# system library (zrvn_system_library); with OBJECTS it is an object library
# of that name that the libraries above link by name in their LIBS. LIBRARY
# makes a shared library of that name linking LIBS, with every symbol
# resolved at link time; PROGRAM a program in the system directory. One area
# may make several targets (one call each, with its SOURCES); each target has
# its own root. PRIVATE_LIBS are linked like LIBS, but their usage
# requirements stay with the area: the areas above do not get their include
# paths (the user-interface layer keeps Qt to itself this way), so an area
# above that still needs one links it itself. The area's headers are
# compiled alone with them too, unless PRIVATE_HEADERS names the headers
# (files, or folders of the area) that may use them: every other header is
# then compiled alone without them, so a header that the areas above include
# cannot show a private library's types by mistake. NO_UNITY keeps the area's
# sources out of the units that ZRVN_UNITY makes.
#
#   zrvn_target_layers(<target> USES <areas>...)
#
# gives a target made outside zrvn_area (a test module, a fuzz target) a root
# of those layers, and scans its sources for includes that climb out of it.
#
#   zrvn_check_headers_together()
#
# called once every area is defined, compiles one unit that includes every
# header of every library area (all but the areas that only make programs):
# a program may use any of the suite's libraries together, so their headers
# must not declare one name two ways.

define_property(GLOBAL PROPERTY ZRVN_SYSTEM_AREAS
  BRIEF_DOCS "Areas assembled into the system library"
  FULL_DOCS "The object libraries of the areas that the system library is made of, lowest first.")
define_property(GLOBAL PROPERTY ZRVN_OBJECT_AREAS
  BRIEF_DOCS "Areas built as object libraries"
  FULL_DOCS "Every area whose objects the layer symbol check reads, lowest first.")

set(ZRVN_LAYERS_SCRIPTS ${CMAKE_CURRENT_LIST_DIR} CACHE INTERNAL "The folder of the layer checks")

# The link option of every shared library of the tree: the library's calls of
# its own functions, and its virtual tables, are bound when it is linked
# rather than looked up by name in every library loaded as each program
# starts (a few thousand look-ups for the system library). Its data symbols
# still resolve to one copy in the process. No program or test replaces a
# function of one of our libraries with its own.
set(ZRVN_OWN_CALLS_BOUND -Wl,-Bsymbolic-functions)

# Links one layer into a root. A layer whose folder holds the folder of an
# area that the root does not use becomes a folder of links to its entries
# without that one.
function(_zrvn_link_layer root layer layers)
  set(folder ${PROJECT_SOURCE_DIR}/src/${layer})
  if(NOT IS_DIRECTORY ${folder})
    message(FATAL_ERROR "zrvn: the layer '${layer}' has no folder src/${layer}")
  endif()
  file(GLOB nestedLists RELATIVE ${folder} CONFIGURE_DEPENDS ${folder}/*/CMakeLists.txt)
  set(hidden)
  foreach(list ${nestedLists})
    get_filename_component(nested ${list} DIRECTORY)
    if(NOT ${layer}/${nested} IN_LIST layers)
      list(APPEND hidden ${nested})
    endif()
  endforeach()
  get_filename_component(parent ${root}/${layer} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  if(NOT hidden)
    file(CREATE_LINK ${folder} ${root}/${layer} SYMBOLIC)
    return()
  endif()
  file(MAKE_DIRECTORY ${root}/${layer})
  file(GLOB entries LIST_DIRECTORIES true RELATIVE ${folder} CONFIGURE_DEPENDS ${folder}/*)
  foreach(entry ${entries})
    if(NOT entry IN_LIST hidden)
      file(CREATE_LINK ${folder}/${entry} ${root}/${layer}/${entry} SYMBOLIC)
    endif()
  endforeach()
endfunction()

# The layers of an area and of the areas it uses, the area first.
function(_zrvn_layers_of out)
  set(layers)
  foreach(lower ${ARGN})
    get_property(lowerLayers GLOBAL PROPERTY ZRVN_LAYERS_${lower})
    if(NOT lowerLayers)
      message(FATAL_ERROR "zrvn: area '${lower}' is not defined yet; define the lower layers first")
    endif()
    list(APPEND layers ${lowerLayers})
  endforeach()
  list(REMOVE_DUPLICATES layers)
  set(${out} ${layers} PARENT_SCOPE)
endfunction()

# The include root of one target, in the build tree's layers/<target>.
function(_zrvn_make_root target layers)
  set(root ${CMAKE_BINARY_DIR}/layers/${target})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  list(SORT layers)
  set(linked)
  foreach(layer ${layers})
    # A layer inside one already linked whole came along with it.
    set(covered FALSE)
    foreach(done ${linked})
      string(FIND "${layer}/" "${done}/" at)
      if(at EQUAL 0)
        set(covered TRUE)
      endif()
    endforeach()
    if(NOT covered)
      _zrvn_link_layer(${root} ${layer} "${layers}")
      list(APPEND linked ${layer})
    endif()
  endforeach()
  target_include_directories(${target} PRIVATE ${root})
endfunction()

# Scans files for includes that climb out of the root, at build time, before
# the target compiles. STRICT (the sources of src/) also refuses a file found
# next to the including one, since there every include starts at src/; QT OFF
# refuses an include of a Qt header.
function(_zrvn_check_includes target strict qt)
  set(files)
  foreach(file ${ARGN})
    if(NOT file MATCHES "\\$<")
      get_filename_component(file ${file} ABSOLUTE BASE_DIR ${CMAKE_CURRENT_SOURCE_DIR})
      list(APPEND files ${file})
    endif()
  endforeach()
  set(stem ${CMAKE_BINARY_DIR}/layers/${target}.includes)
  string(REPLACE ";" "\n" text "${files}")
  file(CONFIGURE OUTPUT ${stem}.txt CONTENT "${text}\n")
  add_custom_command(OUTPUT ${stem}.stamp
    COMMAND ${CMAKE_COMMAND} -DFILES=${stem}.txt -DSTRICT=${strict} -DQT=${qt} -DSTAMP=${stem}.stamp
      -P ${ZRVN_LAYERS_SCRIPTS}/ZrvnIncludeCheck.cmake
    DEPENDS ${files} ${stem}.txt ${ZRVN_LAYERS_SCRIPTS}/ZrvnIncludeCheck.cmake
    COMMENT "Checking the includes of ${target}"
    VERBATIM)
  add_custom_target(${target}_includes DEPENDS ${stem}.stamp)
  add_dependencies(${target} ${target}_includes)
endfunction()

# Compiles every header of an area alone through the root of `owner`, as an
# object library built with the tree and linked into nothing.
function(_zrvn_check_headers area owner suffix headers)
  string(REPLACE "/" "_" name ${area})
  set(check zrvn_${name}_${suffix})
  if(TARGET ${check} OR NOT headers)
    return()
  endif()
  set(units)
  foreach(header ${headers})
    file(RELATIVE_PATH file ${PROJECT_SOURCE_DIR}/src/${area} ${header})
    set(unit ${CMAKE_BINARY_DIR}/layers/headers/${area}/${file}.cpp)
    file(CONFIGURE OUTPUT ${unit} CONTENT "#include \"${area}/${file}\"\n")
    list(APPEND units ${unit})
  endforeach()
  add_library(${check} OBJECT ${units})
  target_include_directories(${check} PRIVATE ${CMAKE_BINARY_DIR}/layers/${owner})
  target_link_libraries(${check} PRIVATE ${ARGN})
endfunction()

# The files with extension `ext` of an area's folder and of its sub-folders,
# but for sub-folders that are areas of their own (with a CMakeLists.txt).
function(_zrvn_area_files out folder ext)
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${folder}/*.${ext})
  file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${folder}/*/CMakeLists.txt)
  foreach(list ${lists})
    get_filename_component(nested ${list} DIRECTORY)
    list(FILTER files EXCLUDE REGEX "^${nested}/")
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

function(zrvn_target_layers target)
  cmake_parse_arguments(ARG "" "" "USES" ${ARGN})
  _zrvn_layers_of(layers ${ARG_USES})
  _zrvn_make_root(${target} "${layers}")
  get_target_property(sources ${target} SOURCES)
  _zrvn_check_includes(${target} OFF ON ${sources})
endfunction()

function(zrvn_area area)
  cmake_parse_arguments(ARG "QT;NO_UNITY" "LIBRARY;PROGRAM;OBJECTS" "USES;LIBS;PRIVATE_LIBS;PRIVATE_HEADERS;SOURCES" ${ARGN})
  set(folder ${PROJECT_SOURCE_DIR}/src/${area})
  if(NOT folder STREQUAL CMAKE_CURRENT_SOURCE_DIR)
    message(FATAL_ERROR "zrvn_area(${area}) belongs in src/${area}/CMakeLists.txt")
  endif()

  _zrvn_layers_of(lowerLayers ${ARG_USES})
  set(layers ${area} ${lowerLayers})
  set_property(GLOBAL APPEND PROPERTY ZRVN_AREAS ${area})
  set_property(GLOBAL APPEND PROPERTY ZRVN_USES_${area} ${ARG_USES})
  set_property(GLOBAL PROPERTY ZRVN_LAYERS_${area} ${layers})

  _zrvn_area_files(areaSources ${folder} cpp)
  if(ARG_SOURCES)
    set(sources ${ARG_SOURCES})
  else()
    set(sources ${areaSources})
  endif()
  _zrvn_area_files(headers ${folder} h)

  string(REPLACE "/" "_" name ${area})
  if(ARG_LIBRARY)
    set(target ${ARG_LIBRARY})
    add_library(${target} SHARED ${sources})
    # Every symbol resolved at link time: a library never counts on the
    # program that loads it (the sanitizers' runtime of the fuzz tree is one).
    # A library's calls of its own functions are bound when it is linked
    # (ZRVN_OWN_CALLS_BOUND).
    if(NOT ZRVN_FUZZ)
      target_link_options(${target} PRIVATE -Wl,--no-undefined ${ZRVN_OWN_CALLS_BOUND})
    endif()
  elseif(ARG_PROGRAM)
    set(target ${ARG_PROGRAM})
    add_executable(${target} ${sources})
  else()
    if(ARG_OBJECTS)
      set(target ${ARG_OBJECTS})
    else()
      set(target zrvn_${name})
      set_property(GLOBAL APPEND PROPERTY ZRVN_SYSTEM_AREAS ${area})
    endif()
    add_library(${target} OBJECT ${sources})
    set_property(GLOBAL APPEND PROPERTY ZRVN_OBJECT_AREAS ${area})
    set_property(GLOBAL PROPERTY ZRVN_OBJECTS_${area} ${target})
  endif()
  _zrvn_make_root(${target} "${layers}")
  _zrvn_check_includes(${target} ON ${ARG_QT} ${sources} ${headers})
  # An area's sources are compiled a few to a unit where ZRVN_UNITY says so:
  # the headers they share are read once per unit, not once per file. An
  # area whose files each keep tables and enumerations of one name to
  # themselves (NO_UNITY) is compiled file by file.
  if(ZRVN_UNITY AND NOT ARG_NO_UNITY)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON)
  endif()

  # An object library takes the usage requirements of the object areas below
  # it; a library of its own gets them through LIBS, never their objects again.
  set(uses)
  if(NOT ARG_LIBRARY AND NOT ARG_PROGRAM)
    foreach(lower ${ARG_USES})
      get_property(lowerTarget GLOBAL PROPERTY ZRVN_OBJECTS_${lower})
      if(lowerTarget)
        list(APPEND uses ${lowerTarget})
      endif()
    endforeach()
  endif()
  if(uses OR ARG_LIBS)
    target_link_libraries(${target} PUBLIC ${uses} ${ARG_LIBS})
  endif()
  # The private libraries come through a target of the area's own, so that
  # the check of all headers together, made in another folder, finds
  # imported targets (Qt's) that only this folder has found.
  set(private)
  if(ARG_PRIVATE_LIBS)
    set(private ${target}_private)
    add_library(${private} INTERFACE)
    target_link_libraries(${private} INTERFACE ${ARG_PRIVATE_LIBS})
    target_link_libraries(${target} PRIVATE ${private})
  endif()
  set(publicHeaders ${headers})
  set(privateHeaders)
  foreach(path ${ARG_PRIVATE_HEADERS})
    foreach(header ${headers})
      if(header STREQUAL "${folder}/${path}" OR header MATCHES "^${folder}/${path}/")
        list(APPEND privateHeaders ${header})
      endif()
    endforeach()
  endforeach()
  if(privateHeaders)
    list(REMOVE_ITEM publicHeaders ${privateHeaders})
    _zrvn_check_headers(${area} ${target} private_headers "${privateHeaders}" ${uses} ${ARG_LIBS} ${private})
    _zrvn_check_headers(${area} ${target} headers "${publicHeaders}" ${uses} ${ARG_LIBS})
  else()
    _zrvn_check_headers(${area} ${target} headers "${headers}" ${uses} ${ARG_LIBS} ${private})
  endif()
  if(NOT ARG_PROGRAM)
    set_property(GLOBAL APPEND PROPERTY ZRVN_LIBRARY_AREAS ${area})
    set_property(GLOBAL APPEND PROPERTY ZRVN_LIBRARY_TARGETS ${target} ${private})
    foreach(header ${headers})
      file(RELATIVE_PATH file ${PROJECT_SOURCE_DIR}/src/${area} ${header})
      set_property(GLOBAL APPEND PROPERTY ZRVN_LIBRARY_HEADERS ${area}/${file})
    endforeach()
  endif()
endfunction()

function(zrvn_check_headers_together)
  get_property(areas GLOBAL PROPERTY ZRVN_LIBRARY_AREAS)
  get_property(targets GLOBAL PROPERTY ZRVN_LIBRARY_TARGETS)
  get_property(headers GLOBAL PROPERTY ZRVN_LIBRARY_HEADERS)
  list(REMOVE_DUPLICATES areas)
  list(REMOVE_DUPLICATES headers)
  list(SORT headers)
  set(text "// Every header of the suite's libraries in one unit.\n")
  foreach(header ${headers})
    string(APPEND text "#include \"${header}\"\n")
  endforeach()
  set(unit ${CMAKE_BINARY_DIR}/layers/headers/together.cpp)
  file(CONFIGURE OUTPUT ${unit} CONTENT "${text}")
  set(check zrvn_headers_together)
  add_library(${check} OBJECT ${unit})
  _zrvn_make_root(${check} "${areas}")
  # The libraries' targets bring the include paths of what they use (Qt,
  # SQLite, libgd), their private libraries among them; an object library
  # takes no objects from them.
  target_link_libraries(${check} PRIVATE ${targets})
endfunction()

# The system library <name>: the objects of the areas defined so far without
# LIBRARY, PROGRAM or OBJECTS, lowest first, with every symbol resolved at
# link time. Linking it brings no include path.
function(zrvn_system_library name)
  add_library(${name} SHARED)
  get_property(areas GLOBAL PROPERTY ZRVN_SYSTEM_AREAS)
  foreach(area ${areas})
    get_property(objects GLOBAL PROPERTY ZRVN_OBJECTS_${area})
    target_link_libraries(${name} PRIVATE ${objects})
  endforeach()
  if(NOT ZRVN_FUZZ)
    target_link_options(${name} PRIVATE -Wl,--no-undefined ${ZRVN_OWN_CALLS_BOUND})
  endif()
endfunction()

# The nm check over every object-library area, once all are defined: run by
# the build after their objects, it fails when an area uses a symbol that
# only an area above it defines. The check runs with every build and reads
# the objects again only when one is newer than its last success.
function(zrvn_check_layer_symbols)
  get_property(areas GLOBAL PROPERTY ZRVN_OBJECT_AREAS)
  set(text "set(ZRVN_AREAS \"${areas}\")\n")
  set(targets)
  foreach(area ${areas})
    get_property(layers GLOBAL PROPERTY ZRVN_LAYERS_${area})
    get_property(target GLOBAL PROPERTY ZRVN_OBJECTS_${area})
    string(APPEND text "set(ZRVN_LAYERS_${area} \"${layers}\")\n")
    string(APPEND text "set(ZRVN_OBJECTS_${area} \"$<TARGET_OBJECTS:${target}>\")\n")
    list(APPEND targets ${target})
  endforeach()
  set(stem ${CMAKE_BINARY_DIR}/layers/symbols)
  file(GENERATE OUTPUT ${stem}.cmake CONTENT "${text}")
  add_custom_target(zrvn_layer_symbols ALL
    COMMAND ${CMAKE_COMMAND} -DAREAS=${stem}.cmake -DNM=${CMAKE_NM} -DSTAMP=${stem}.stamp
      -P ${ZRVN_LAYERS_SCRIPTS}/ZrvnLayerSymbols.cmake
    COMMENT "Checking that no area calls up a layer"
    VERBATIM)
  add_dependencies(zrvn_layer_symbols ${targets})
endfunction()

# Writes the areas with the areas each uses directly, one line each
# ("area|use;use"), to <file>: the README's Layout table is checked against
# it (tests/build).
function(zrvn_write_area_uses file)
  get_property(areas GLOBAL PROPERTY ZRVN_AREAS)
  list(REMOVE_DUPLICATES areas)
  set(text "")
  foreach(area ${areas})
    get_property(uses GLOBAL PROPERTY ZRVN_USES_${area})
    if(uses)
      list(REMOVE_DUPLICATES uses)
    endif()
    string(APPEND text "${area}|${uses}\n")
  endforeach()
  file(CONFIGURE OUTPUT ${file} CONTENT "${text}")
endfunction()

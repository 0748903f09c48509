# The layers of the tree, enforced by the build.
#
# Each area of src/ builds as a target of its own. Its sources see, through a
# private include root of symbolic links, only its own folder and the folders
# of the layers it may use; an include that goes up a layer is then a missing
# file and fails the build. Includes start at src/ as everywhere
# ("kernel/pathname.h"), so the same text works in every layer.
#
#   zrvn_area(<area> [USES <areas>...] [LIBRARY <name> | PROGRAM <name>] [LIBS <libraries>...])
#
# USES names the areas directly below; their own layers come along. Without
# LIBRARY the area is an object library whose objects go into libzrvnsys.so
# (see src/CMakeLists.txt); with LIBRARY it is a shared library of that name
# of its own that links LIBS (libzrvnsys.so for the areas above the model).
# With PROGRAM the sources of the calling folder make a program of that name
# in the system directory; an area of programs keeps one subfolder per
# program, each calling zrvn_area with the area's name and its own program.

define_property(GLOBAL PROPERTY ZRVN_SYSTEM_AREAS
  BRIEF_DOCS "Areas assembled into libzrvnsys.so"
  FULL_DOCS "The object libraries of the areas that libzrvnsys.so is made of, lowest first.")

function(zrvn_area area)
  cmake_parse_arguments(ARG "" "LIBRARY;PROGRAM" "USES;LIBS" ${ARGN})

  set(layers ${area})
  foreach(lower ${ARG_USES})
    get_property(lowerLayers GLOBAL PROPERTY ZRVN_LAYERS_${lower})
    if(NOT lowerLayers)
      message(FATAL_ERROR "zrvn_area(${area}): area '${lower}' is not defined yet; define the lower layers first")
    endif()
    list(APPEND layers ${lowerLayers})
  endforeach()
  list(REMOVE_DUPLICATES layers)
  set_property(GLOBAL PROPERTY ZRVN_LAYERS_${area} ${layers})

  set(root ${CMAKE_BINARY_DIR}/layers/${area})
  file(REMOVE_RECURSE ${root})
  file(MAKE_DIRECTORY ${root})
  foreach(layer ${layers})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${layer} ${root}/${layer} SYMBOLIC)
  endforeach()

  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(ARG_LIBRARY)
    set(target ${ARG_LIBRARY})
    add_library(${target} SHARED ${sources})
  elseif(ARG_PROGRAM)
    set(target ${ARG_PROGRAM})
    add_executable(${target} ${sources})
  else()
    set(target zrvn_${area})
    add_library(${target} OBJECT ${sources})
    set_property(GLOBAL APPEND PROPERTY ZRVN_SYSTEM_AREAS ${area})
  endif()
  target_include_directories(${target} PRIVATE ${root})
  # An object library takes the usage requirements of the areas below it; a
  # library of its own gets them through LIBS, never their objects again.
  if(NOT ARG_LIBRARY AND NOT ARG_PROGRAM)
    foreach(lower ${ARG_USES})
      target_link_libraries(${target} PUBLIC zrvn_${lower})
    endforeach()
  endif()
  if(ARG_LIBS)
    target_link_libraries(${target} PUBLIC ${ARG_LIBS})
  endif()
endfunction()

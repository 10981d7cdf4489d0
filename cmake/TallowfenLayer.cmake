# The layers, lowest first. Each one links the layers it stands on (USES) and
# sees the headers of those alone: scripts/check-layers holds the same table
# for the include check.
set(TALLOWFEN_LAYERS foundation platform model engine web backup ui)

# tallowfen_library(<target> DIRS <folders> [PUBLIC <libraries>] [PRIVATE <libraries>])
# One static library built from every source file in its folders, so adding
# a class never means editing a build file. A folder without code yet still
# gives a library, so its dependants link it from the start.
function(tallowfen_library target)
  cmake_parse_arguments(ARG "" "" "DIRS;PUBLIC;PRIVATE" ${ARGN})
  set(sources "")
  foreach(dir IN LISTS ARG_DIRS)
    if(NOT IS_DIRECTORY ${dir})
      message(FATAL_ERROR "${target}: no folder ${dir}")
    endif()
    file(GLOB found CONFIGURE_DEPENDS "${dir}/*.cpp" "${dir}/*.h")
    list(APPEND sources ${found})
  endforeach()
  if(NOT sources MATCHES "\\.cpp(;|$)")
    set(placeholder ${CMAKE_CURRENT_BINARY_DIR}/${target}_placeholder.cpp)
    file(CONFIGURE OUTPUT ${placeholder} CONTENT "// ${target} has no code yet.\n")
    list(APPEND sources ${placeholder})
  endif()
  add_library(${target} STATIC ${sources})
  foreach(lib IN LISTS ARG_PUBLIC ARG_PRIVATE)
    if(lib MATCHES "^tallowfen_" AND NOT TARGET ${lib})
      message(FATAL_ERROR "${target} links ${lib}, which is not declared before it")
    endif()
  endforeach()
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()

# tallowfen_include_root(<target> <layer>)
# Headers are included from src/ ("model/MDict.h"), but src/ itself is on no
# include path, as it would let any layer include any other. Each layer has an
# include root of its own in the build tree, holding only a link named after
# the layer to its folder; the target and whatever links it see that root, so
# a layer finds the headers of the layers it links and no others.
function(tallowfen_include_root target layer)
  set(root ${CMAKE_BINARY_DIR}/include-roots/${layer})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/src/${layer} ${root}/${layer} SYMBOLIC)
  target_include_directories(${target} PUBLIC ${root})
endfunction()

# tallowfen_layer(<layer> DIRS <folders> [USES <layers>] [PUBLIC <libraries>] [PRIVATE <libraries>])
# The library tallowfen_<layer>, linked to the layers it stands on, each of
# which must come before it. Outside libraries that only the layer's own code
# uses go PRIVATE, so they stay out of the layers above.
function(tallowfen_layer layer)
  list(FIND TALLOWFEN_LAYERS ${layer} index)
  if(index EQUAL -1)
    message(FATAL_ERROR "Unknown layer '${layer}'; the layers are: ${TALLOWFEN_LAYERS}")
  endif()
  cmake_parse_arguments(ARG "" "" "DIRS;USES;PUBLIC;PRIVATE" ${ARGN})
  set(uses "")
  foreach(used IN LISTS ARG_USES)
    list(FIND TALLOWFEN_LAYERS ${used} used_index)
    if(used_index EQUAL -1 OR NOT used_index LESS index)
      message(FATAL_ERROR "${layer} may stand only on a layer below it, not on '${used}'")
    endif()
    list(APPEND uses tallowfen_${used})
  endforeach()
  tallowfen_library(tallowfen_${layer} DIRS ${ARG_DIRS} PUBLIC ${uses} ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  tallowfen_include_root(tallowfen_${layer} ${layer})
endfunction()

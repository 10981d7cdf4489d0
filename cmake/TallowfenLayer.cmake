# The layers, lowest first. A layer may use only the layers before it, so
# each one links the layer just below it and nothing higher.
# scripts/check-layers holds the same order for the include check.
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
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  foreach(lib IN LISTS ARG_PUBLIC ARG_PRIVATE)
    if(lib MATCHES "^tallowfen_" AND NOT TARGET ${lib})
      message(FATAL_ERROR "${target} links ${lib}, which is not declared before it")
    endif()
  endforeach()
  target_link_libraries(${target} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()

# tallowfen_layer(<layer> DIRS <folders> [PUBLIC <libraries>] [PRIVATE <libraries>])
# The library tallowfen_<layer>, linked to the layer below it. Outside
# libraries that only the layer's own code uses go PRIVATE, so they stay
# out of the layers above.
function(tallowfen_layer layer)
  list(FIND TALLOWFEN_LAYERS ${layer} index)
  if(index EQUAL -1)
    message(FATAL_ERROR "Unknown layer '${layer}'; the layers are: ${TALLOWFEN_LAYERS}")
  endif()
  set(below "")
  if(index GREATER 0)
    math(EXPR below_index "${index} - 1")
    list(GET TALLOWFEN_LAYERS ${below_index} below_layer)
    set(below tallowfen_${below_layer})
  endif()
  cmake_parse_arguments(ARG "" "" "DIRS;PUBLIC;PRIVATE" ${ARGN})
  tallowfen_library(tallowfen_${layer} DIRS ${ARG_DIRS} PUBLIC ${below} ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
endfunction()

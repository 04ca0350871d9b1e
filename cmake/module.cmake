# The module, built twice from one source: nb_arx14 for the newer host and
# nb_arx13 for the older one (NB_R13 selects the older host's forms). The
# module reaches the host only through host/: it links the host API library
# and the geometry library, and nb_arx13 carries the geometry library inside.
set(NB_MODULE_SOURCES
  frame/arguments.cpp
  frame/candidate_cycle.cpp
  frame/drawing_helpers.cpp
  frame/entry_point.cpp
  frame/function_table.cpp
  frame/module_globals.cpp
  frame/module_heap.cpp
  frame/pick_subentity.cpp
  frame/prompt_file.cpp
  frame/read_open.cpp
  frame/registration.cpp
  frame/result_list.cpp
  frame/subentity_collection.cpp
  frame/ucs_points.cpp
  calc/cp_function.cpp
  calc/dr_function.cpp
  calc/polar_function.cpp
)
# Each later part keeps its own list.
foreach(part picking solid seamcut placement insertface)
  include(${CMAKE_SOURCE_DIR}/${part}/sources.cmake)
endforeach()

# The module's include path holds host/ and the module's own folders, and
# nothing else of the repository: an emulator header is not found.
set(NB_MODULE_INCLUDE ${CMAKE_BINARY_DIR}/module-include)
file(MAKE_DIRECTORY ${NB_MODULE_INCLUDE})
foreach(folder host frame calc picking solid seamcut placement insertface)
  file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${folder} ${NB_MODULE_INCLUDE}/${folder} SYMBOLIC)
endforeach()

function(nb_add_module name)
  cmake_parse_arguments(M "R13" "" "" ${ARGN})
  # The objects serve the module and the tests that exercise its parts.
  add_library(${name}_objects OBJECT ${NB_MODULE_SOURCES})
  set_target_properties(${name}_objects PROPERTIES
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(${name}_objects PRIVATE ${NB_MODULE_INCLUDE})
  if(M_R13)
    target_compile_definitions(${name}_objects PUBLIC NB_R13)
  endif()

  add_library(${name} MODULE $<TARGET_OBJECTS:${name}_objects>)
  set_target_properties(${name} PROPERTIES
    PREFIX "" SUFFIX ".so" LIBRARY_OUTPUT_DIRECTORY ${NB_MODULE_DIR}
    CXX_VISIBILITY_PRESET hidden)
  # The host's functions come from the program that loads the module. The
  # same objects linked against the host API library alone, with nothing
  # left undefined, prove the module calls nothing else of the host.
  add_library(${name}_host_api_check MODULE $<TARGET_OBJECTS:${name}_objects>)
  set_target_properties(${name}_host_api_check PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/host-api-check)
  target_link_libraries(${name}_host_api_check PRIVATE nbhostapi)
  target_link_options(${name}_host_api_check PRIVATE "LINKER:--no-undefined")
  add_dependencies(${name} ${name}_host_api_check)
  foreach(target ${name} ${name}_host_api_check)
    if(M_R13)
      # The geometry library linked in, its symbols kept inside the module.
      target_link_libraries(${target} PRIVATE nbge_static)
      target_link_options(${target} PRIVATE "LINKER:--exclude-libs,ALL")
    else()
      target_link_libraries(${target} PRIVATE nbge)
    endif()
  endforeach()
endfunction()

nb_add_module(nb_arx14)
nb_add_module(nb_arx13 R13)

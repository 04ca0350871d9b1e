# The module's calls through the host beside the kernel's cheapest route to
# the same answers, on plates of 10 to 10,000 faces and on the shared models,
# and a long session: one binary, one table. Included from
# bench/CMakeLists.txt.
find_package(OpenCASCADE REQUIRED)
file(GLOB NB_CALLS_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/calls/*.cpp)
add_executable(bench_calls ${NB_CALLS_BENCH_SOURCES})
target_include_directories(bench_calls SYSTEM PRIVATE ${OpenCASCADE_INCLUDE_DIR})
target_link_libraries(bench_calls PRIVATE nbemu nbge benchmark::benchmark
  TKernel TKMath TKG3d TKGeomBase TKGeomAlgo TKBRep TKTopAlgo TKPrim TKBO TKBool
  TKXSBase TKSTEP TKShHealing TKOffset)
target_compile_definitions(bench_calls PRIVATE NB_MODULE_DIR="${NB_MODULE_DIR}"
  NB_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_dependencies(bench_calls nb_arx14)

# What the view costs: the lit line and the page's scene on the call
# benchmarks' plates (with their subjects and table), beside the kernel's
# routes, and the mesh of a 2,000-face prism. Included from
# bench/CMakeLists.txt.
find_package(OpenCASCADE REQUIRED)
add_executable(bench_view ${CMAKE_CURRENT_LIST_DIR}/view_bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/calls/subjects.cpp ${CMAKE_CURRENT_LIST_DIR}/calls/main.cpp)
target_include_directories(bench_view SYSTEM PRIVATE ${OpenCASCADE_INCLUDE_DIR})
target_link_libraries(bench_view PRIVATE nbview nbemu nbge benchmark::benchmark
  TKernel TKMath TKG3d TKGeomBase TKGeomAlgo TKBRep TKTopAlgo TKPrim TKBO TKBool
  TKXSBase TKSTEP TKShHealing TKOffset TKMesh)
target_compile_definitions(bench_view PRIVATE NB_MODULE_DIR="${NB_MODULE_DIR}"
  NB_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_dependencies(bench_view nb_arx14)

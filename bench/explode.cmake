# What nb_arx_explode costs on solids from tens to thousands of faces, split
# into the kernel's share (subentity entities), the SAT writing and reading,
# and the whole call, of which the module's own work is the rest. Included
# from bench/CMakeLists.txt.
find_package(OpenCASCADE REQUIRED)
# The plates, models and host of the call benchmarks are compiled in.
add_executable(bench_explode ${CMAKE_CURRENT_LIST_DIR}/explode_bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/calls/subjects.cpp)
target_include_directories(bench_explode SYSTEM PRIVATE ${OpenCASCADE_INCLUDE_DIR})
# The module's SAT reader is linked in to time it alone.
target_link_libraries(bench_explode PRIVATE nb_arx14_objects nbemu nbge benchmark::benchmark
  TKernel TKMath TKG3d TKGeomBase TKGeomAlgo TKBRep TKTopAlgo TKPrim TKBO TKBool
  TKXSBase TKSTEP TKShHealing)
target_compile_definitions(bench_explode PRIVATE NB_MODULE_DIR="${NB_MODULE_DIR}"
  NB_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_dependencies(bench_explode nb_arx14)

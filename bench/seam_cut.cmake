# What nb_arx_wj costs on solids from tens to hundreds of faces, split into
# the kernel's slices, its union, and the whole call (the rest is the
# difference). Included from bench/CMakeLists.txt.
find_package(OpenCASCADE REQUIRED)
# The models and host of the call benchmarks are compiled in.
add_executable(bench_seam_cut ${CMAKE_CURRENT_LIST_DIR}/seam_cut_bench.cpp
  ${CMAKE_CURRENT_LIST_DIR}/calls/subjects.cpp)
target_include_directories(bench_seam_cut SYSTEM PRIVATE ${OpenCASCADE_INCLUDE_DIR})
target_link_libraries(bench_seam_cut PRIVATE nbemu nbge benchmark::benchmark
  TKernel TKMath TKG3d TKGeomBase TKGeomAlgo TKBRep TKTopAlgo TKPrim TKBO TKBool TKXSBase
  TKSTEP TKShHealing)
target_compile_definitions(bench_seam_cut PRIVATE NB_MODULE_DIR="${NB_MODULE_DIR}"
  NB_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
add_dependencies(bench_seam_cut nb_arx14)

# What the view costs for a 2,000-face part: its mesh and the page's data,
# beside the kernel's meshing alone. Included from bench/CMakeLists.txt.
find_package(OpenCASCADE REQUIRED)
add_executable(bench_view ${CMAKE_CURRENT_LIST_DIR}/view_bench.cpp)
target_include_directories(bench_view SYSTEM PRIVATE ${OpenCASCADE_INCLUDE_DIR})
target_link_libraries(bench_view PRIVATE nbview nbemu nbge benchmark::benchmark
  TKernel TKMath TKG3d TKBRep TKTopAlgo TKPrim TKMesh)

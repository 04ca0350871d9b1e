# How the cost of enumerating every face and edge subentity of a solid grows
# with its size. Included from bench/CMakeLists.txt.
find_package(OpenCASCADE REQUIRED)
add_executable(bench_subentity ${CMAKE_CURRENT_LIST_DIR}/subentity_bench.cpp)
target_include_directories(bench_subentity SYSTEM PRIVATE ${OpenCASCADE_INCLUDE_DIR})
target_link_libraries(bench_subentity PRIVATE nbemu nbge benchmark::benchmark
  TKernel TKMath TKG3d TKBRep TKTopAlgo TKPrim)

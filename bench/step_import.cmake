# STEP import: the contained reader beside the kernel's reader in process.
add_executable(bench_step_import step_import_bench.cpp)
target_link_libraries(bench_step_import PRIVATE nbemu nbge benchmark::benchmark)
target_compile_definitions(bench_step_import PRIVATE NB_SOURCE_DIR="${CMAKE_SOURCE_DIR}")

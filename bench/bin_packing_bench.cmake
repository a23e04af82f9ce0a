# The bin-packing benchmark: a plain program that runs whole optimisations on
# the shared job files and checks every result with the test support checks.
add_executable(bench_2bp ${CMAKE_CURRENT_SOURCE_DIR}/bench_2bp.cpp)
target_link_libraries(bench_2bp PRIVATE lumbrix_core lumbrix_test_support)
target_compile_definitions(bench_2bp PRIVATE LUMBRIX_SOURCE_DIR="${PROJECT_SOURCE_DIR}")

# The personal store: a position save's cost on the GUI thread beside the same write made there
# directly, and the continue-watching query over 10,000 stored titles.
add_executable(store_bench ${CMAKE_CURRENT_LIST_DIR}/store_bench.cpp)
target_link_libraries(store_bench PRIVATE corvale_core)

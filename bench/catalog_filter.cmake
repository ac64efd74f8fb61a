# Local search over a loaded movie catalogue: the filter proxy's cost per keystroke.
add_executable(catalog_filter_bench ${CMAKE_CURRENT_LIST_DIR}/catalog_filter_bench.cpp)
target_link_libraries(catalog_filter_bench PRIVATE corvale_core corvale_ui corvale_uiplugin Qt6::Qml)

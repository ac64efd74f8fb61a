# Process start -> the main window's first frame, beside a minimal Qt Quick window (needs an X display).
add_executable(startup_minimal ${CMAKE_CURRENT_LIST_DIR}/startup/minimal.cpp)
target_link_libraries(startup_minimal PRIVATE corvale_startup_base Qt6::Gui Qt6::Qml Qt6::Quick)
add_executable(startup_bench ${CMAKE_CURRENT_LIST_DIR}/startup_bench.cpp)
target_link_libraries(startup_bench PRIVATE corvale_startup_base Qt6::Core)
target_compile_definitions(startup_bench PRIVATE
  STARTUP_CLIENT_PATH="$<TARGET_FILE:corvale>" STARTUP_MINIMAL_PATH="$<TARGET_FILE:startup_minimal>")
add_dependencies(startup_bench corvale startup_minimal)

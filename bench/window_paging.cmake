# The GUI thread's longest stall per page while 60,000 live channels stream into the real window
# (needs an X display, the demo backend and Debian's libVLC).
if(TARGET corvale_quickdriver)
  add_executable(window_paging_bench ${CMAKE_CURRENT_LIST_DIR}/window_paging_bench.cpp)
  target_link_libraries(window_paging_bench PRIVATE
    corvale_app corvale_ui corvale_uiplugin corvale_quickdriver Qt6::Quick Qt6::Qml Qt6::Test)
  target_compile_definitions(window_paging_bench PRIVATE
    CORVALE_DEVSERVER_PATH="$<TARGET_FILE:corvale-devserver>")
  add_dependencies(window_paging_bench corvale-devserver)
endif()

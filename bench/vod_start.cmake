# A click on a film's card to its first picture in the real window, beside a bare libVLC player
# opening the resolved URL (needs an X display with room beside the window, the demo backend, libVLC).
if(TARGET corvale_quickdriver AND TARGET corvale_testsupport)
  add_executable(vod_start_bench ${CMAKE_CURRENT_LIST_DIR}/vod_start_bench.cpp)
  target_link_libraries(vod_start_bench PRIVATE
    corvale_app corvale_ui corvale_uiplugin corvale_quickdriver corvale_testsupport Qt6::Quick Qt6::Qml Qt6::Test)
  target_compile_definitions(vod_start_bench PRIVATE
    CORVALE_DEVSERVER_PATH="$<TARGET_FILE:corvale-devserver>")
  add_dependencies(vod_start_bench corvale-devserver)
endif()

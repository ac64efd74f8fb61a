# Down key in the real live page to the next channel's picture, beside a bare libVLC player
# (needs an X display with room beside the window, the demo backend and Debian's libVLC).
if(TARGET corvale_quickdriver AND TARGET corvale_testsupport)
  add_executable(live_key_bench ${CMAKE_CURRENT_LIST_DIR}/live_key_bench.cpp)
  target_link_libraries(live_key_bench PRIVATE
    corvale_app corvale_ui corvale_uiplugin corvale_quickdriver corvale_testsupport Qt6::Quick Qt6::Qml Qt6::Test)
  target_compile_definitions(live_key_bench PRIVATE
    CORVALE_DEVSERVER_PATH="$<TARGET_FILE:corvale-devserver>")
  add_dependencies(live_key_bench corvale-devserver)
endif()

# The live page's opening: the longest GUI-thread stall from the click to the channel playing, in
# the real window on the demo backend (needs an X display and Debian's libVLC).
if(TARGET corvale_quickdriver AND TARGET corvale_testsupport)
  add_executable(live_open_bench ${CMAKE_CURRENT_LIST_DIR}/live_open_bench.cpp)
  target_link_libraries(live_open_bench PRIVATE
    corvale_app corvale_ui corvale_uiplugin corvale_quickdriver corvale_testsupport Qt6::Quick Qt6::Qml Qt6::Test)
  target_compile_definitions(live_open_bench PRIVATE
    CORVALE_DEVSERVER_PATH="$<TARGET_FILE:corvale-devserver>")
  add_dependencies(live_open_bench corvale-devserver)
endif()
# The same from outside: the shipped bin/corvale, XTest clicks, window-manager pings to its window.
if(TARGET corvale_testsupport AND TARGET corvale_quickdriver)
  add_executable(live_open_outside_bench ${CMAKE_CURRENT_LIST_DIR}/live_open_outside_bench.cpp)
  target_link_libraries(live_open_outside_bench PRIVATE corvale_core corvale_testsupport corvale_quickdriver
    Qt6::Quick Qt6::Test ${CMAKE_DL_LIBS})
  target_compile_definitions(live_open_outside_bench PRIVATE
    CORVALE_DEVSERVER_PATH="$<TARGET_FILE:corvale-devserver>")
  add_dependencies(live_open_outside_bench corvale-devserver corvale)
endif()

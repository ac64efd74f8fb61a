# A zap from outside the client: the shipped bin/corvale on the demo backend under X, keys through
# XTest, the picture read from the screen, beside bare libVLC in a window of the same size.
if(TARGET corvale_testsupport AND TARGET corvale_quickdriver)
  add_executable(live_zap_outside_bench ${CMAKE_CURRENT_LIST_DIR}/live_zap_outside_bench.cpp)
  target_link_libraries(live_zap_outside_bench PRIVATE corvale_core corvale_testsupport corvale_quickdriver
    Qt6::Quick Qt6::Network Qt6::Test ${CMAKE_DL_LIBS})
  target_compile_definitions(live_zap_outside_bench PRIVATE
    CORVALE_DEVSERVER_PATH="$<TARGET_FILE:corvale-devserver>")
  add_executable(bare_live_player ${CMAKE_CURRENT_LIST_DIR}/live_zap_outside/bare_live_player.cpp)
  target_link_libraries(bare_live_player PRIVATE corvale_core corvale_startup_base Qt6::Quick Qt6::Test)
  add_dependencies(live_zap_outside_bench corvale-devserver corvale bare_live_player)
endif()

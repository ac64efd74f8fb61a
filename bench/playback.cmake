# A channel switch (to Playing, to the first picture) beside a bare libVLC player (needs an X display and Debian's libVLC).
if(TARGET corvale_testsupport AND TARGET corvale_quickdriver)
  add_executable(playback_switch_bench ${CMAKE_CURRENT_LIST_DIR}/playback_switch_bench.cpp)
  target_link_libraries(playback_switch_bench PRIVATE corvale_core corvale_testsupport corvale_quickdriver Qt6::Test)
endif()

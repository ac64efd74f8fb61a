# Playback controllers against the fake libVLC and the stub backend.
corvale_test(playback_controller_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/playback_controller_test.cpp ${CMAKE_CURRENT_LIST_DIR}/playback_fixture.h
  LABELS playback)
corvale_use_fakevlc(playback_controller_test)

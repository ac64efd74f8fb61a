# Many cycles of playback against the fake libVLC (deterministic): states, released objects, memory.
corvale_test(soak_playback_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/soak_playback_test.cpp ${CMAKE_SOURCE_DIR}/tests/support/playback_fixture.h
  LABELS soak playback TIMEOUT 600)
corvale_use_fakevlc(soak_playback_test)

# Playback controllers against the fake libVLC and the stub backend.
corvale_test(playback_controller_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/playback_controller_test.cpp ${CMAKE_SOURCE_DIR}/tests/support/playback_fixture.h
  LABELS playback)
corvale_use_fakevlc(playback_controller_test)

# Picture modes, the shared volume and the end of a film.
corvale_test(playback_player_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/playback_player_test.cpp ${CMAKE_SOURCE_DIR}/tests/support/playback_fixture.h
  LABELS playback)
corvale_use_fakevlc(playback_player_test)

# The fallback ladders, source resolution and tracks, and the health reports.
foreach(_t playback_recovery_test playback_reconnect_test playback_resolution_test playback_health_test)
  corvale_test(${_t} SOURCES ${CMAKE_CURRENT_LIST_DIR}/${_t}.cpp ${CMAKE_SOURCE_DIR}/tests/support/playback_fixture.h
    LABELS playback)
  corvale_use_fakevlc(${_t})
endforeach()

# Sources, ids and rejections from a hostile backend.
corvale_test(playback_hostile_source_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/playback_hostile_source_test.cpp ${CMAKE_SOURCE_DIR}/tests/support/playback_fixture.h
  LABELS playback)
corvale_use_fakevlc(playback_hostile_source_test)

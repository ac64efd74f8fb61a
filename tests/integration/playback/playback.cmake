# Playback controllers end to end on Debian's libVLC (LIBVLC_ROOT blank: the system folder holds it),
# drawing into real NativeVideoSurface windows on the X display; media served over loopback.
corvale_test(playback_e2e_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/playback_e2e_test.cpp ${CMAKE_SOURCE_DIR}/tests/support/playback_media.h
  LABELS playback e2e GUI ENV "LIBVLC_ROOT=" TIMEOUT 180)

# With the demo backend as a real process: Turkish audio and subtitles of a movie, a live stream that ends.
corvale_test(playback_devserver_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/playback_devserver_test.cpp ${CMAKE_SOURCE_DIR}/tests/support/playback_media.h
  LABELS playback e2e GUI
  ENV "LIBVLC_ROOT=" "CORVALE_DEVSERVER=$<TARGET_FILE:corvale-devserver>"
  TIMEOUT 400)
add_dependencies(playback_devserver_test corvale-devserver)

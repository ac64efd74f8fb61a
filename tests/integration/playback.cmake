# Playback controllers end to end on Debian's libVLC (LIBVLC_ROOT blank: the system folder holds it),
# drawing into real NativeVideoSurface windows on the X display; media served over loopback.
corvale_test(playback_e2e_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/playback_e2e_test.cpp ${CMAKE_CURRENT_LIST_DIR}/playback_media.h
  LABELS playback e2e GUI ENV "LIBVLC_ROOT=" TIMEOUT 180)

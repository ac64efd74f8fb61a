# Playback cycles with Debian's libVLC on the demo backend, in real windows: states, native windows,
# libVLC's threads, memory.
corvale_test(soak_real_libvlc_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/soak_real_libvlc_test.cpp ${CMAKE_SOURCE_DIR}/tests/support/playback_media.h
    ${CMAKE_SOURCE_DIR}/tests/support/devserver_fixture.h
  LABELS soak playback e2e GUI
  # One malloc arena: glibc keeps freed blocks cached per libVLC thread otherwise, and that cache
  # (tens of MB on a loaded machine) would read as growth.
  ENV "LIBVLC_ROOT=" "CORVALE_DEVSERVER=$<TARGET_FILE:corvale-devserver>" "MALLOC_ARENA_MAX=1"
  TIMEOUT 600)
add_dependencies(soak_real_libvlc_test corvale-devserver)

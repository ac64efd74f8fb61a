# Debian's libVLC through the loader (LIBVLC_ROOT blank: the system folder is the candidate that holds it).
corvale_test(media_real_libvlc_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/media_real_libvlc_test.cpp
  LABELS media e2e ENV "LIBVLC_ROOT=")

# NativeVideoSurface on the X display, at scale 1 and on a 150 % display.
corvale_test(media_native_surface_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/media_native_surface_test.cpp
  LABELS media e2e GUI)
corvale_add_test(media_native_surface_scaled_test COMMAND media_native_surface_test
  LABELS media e2e GUI ENV "QT_SCALE_FACTOR=1.5")

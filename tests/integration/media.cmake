# Debian's libVLC through the loader (LIBVLC_ROOT blank: the system folder is the candidate that holds it).
corvale_test(media_real_libvlc_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/media_real_libvlc_test.cpp
  LABELS media e2e ENV "LIBVLC_ROOT=")

# NativeVideoSurface on the X display, at scale 1 and on a 150 % display.
corvale_test(media_native_surface_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/media_native_surface_test.cpp
  LABELS media e2e GUI)
set(_scaled_env ${CORVALE_TEST_ENV})
list(TRANSFORM _scaled_env REPLACE "^QT_QPA_PLATFORM=offscreen$" "QT_QPA_PLATFORM=xcb")
add_test(NAME media_native_surface_scaled_test COMMAND media_native_surface_test)
set_tests_properties(media_native_surface_scaled_test PROPERTIES LABELS "media;e2e"
  ENVIRONMENT "${_scaled_env};QT_SCALE_FACTOR=1.5" TIMEOUT 120)
# They move the one pointer of the display and read the screen: nothing else may run beside them.
set_tests_properties(media_native_surface_test media_native_surface_scaled_test PROPERTIES RUN_SERIAL ON)

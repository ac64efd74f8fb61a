# The movie and episode player shell in a real window: the native surface handed to
# the controller while it plays the shell's kind, the overlay window over the video
# with the chrome in it, and the poster served over HTTP.
corvale_test(movie_shell_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/movie_shell_test.cpp
  LABELS ui e2e
  GUI
  TIMEOUT 180
  LIBS corvale_ui corvale_uiplugin corvale_quickdriver Qt6::Quick Qt6::Qml)
target_compile_definitions(movie_shell_test PRIVATE MOVIE_SHELL_HARNESS="${CMAKE_CURRENT_LIST_DIR}/Harness.qml")

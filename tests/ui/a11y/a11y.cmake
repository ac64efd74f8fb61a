# What a screen reader reads: the shipped client on the demo backend, walked over AT-SPI with
# pyatspi on a private session bus (registration, sign-in, home, live, movies, series detail,
# settings, packages). Fails on a shown control that is missing, unnamed or without its state.
find_program(CORVALE_DBUS_RUN_SESSION dbus-run-session)
if(CORVALE_DBUS_RUN_SESSION)
  corvale_add_test(a11y_tree_test
    COMMAND ${CORVALE_DBUS_RUN_SESSION} -- ${CMAKE_CURRENT_LIST_DIR}/run-tree-check.sh
      $<TARGET_FILE:corvale> $<TARGET_FILE:corvale-devserver> ${CMAKE_CURRENT_LIST_DIR}/atspi_tree_check.py
    LABELS ui e2e
    GUI
    TIMEOUT 240
    ENV "QSG_RENDER_LOOP=basic")
  # The shipped client writes its start-up trace beside itself, like the other tests that run it.
  set_tests_properties(a11y_tree_test PROPERTIES RESOURCE_LOCK corvale-startup-log)
endif()

# Keyboard alone: a first start registers, reveals, signs in and zaps a live channel without a
# pointer event; dialogs hold the keys; Tab reaches every control of a screen.
corvale_test(tst_window_keyboard
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_window_keyboard.cpp
  LABELS ui e2e
  GUI
  TIMEOUT 300
  LIBS corvale_windowfixture)

# The window shell (keys, toasts, full screen, screens, support links), in the real window driven
# like a user against the stub backend.
corvale_test(tst_window_shell
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_window_shell.cpp
  LABELS ui e2e
  GUI
  TIMEOUT 300
  LIBS corvale_windowfixture)

# Every signed-in screen opened by its name in the real window.
corvale_test(tst_window_screens
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_window_screens.cpp
  LABELS ui e2e
  GUI
  TIMEOUT 300
  LIBS corvale_windowfixture)

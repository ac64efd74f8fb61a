# Signing in, in the real window driven like a user against the stub backend.
corvale_test(tst_window_signin
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_window_signin.cpp
  LABELS ui e2e
  GUI
  TIMEOUT 300
  LIBS corvale_windowfixture)

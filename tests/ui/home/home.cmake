# Home in the real window against the stub backend: the carousels filled after sign-in and kept
# steady while catalogue pages arrive.
corvale_test(tst_window_home
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_window_home.cpp
  LABELS ui e2e
  GUI
  TIMEOUT 300
  LIBS corvale_windowfixture)

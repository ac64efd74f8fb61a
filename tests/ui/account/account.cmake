# The account screens, the blocked-account panel and the update banner in the real window
# against the stub backend.
corvale_test(tst_window_account
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_window_account.cpp
  LABELS ui e2e
  GUI
  TIMEOUT 300
  LIBS corvale_windowfixture)

# Favourite channels, the last channel and the parental lock in the real window against the stub
# backend, with the account's store in a data folder that outlives a restart.
corvale_test(tst_window_live_personal
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_window_live_personal.cpp
  LABELS ui e2e
  GUI
  TIMEOUT 300
  LIBS corvale_windowfixture)

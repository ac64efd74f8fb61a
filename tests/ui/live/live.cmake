# The live playback controller as the real window drives it, against the stub backend.
corvale_test(tst_window_live
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_window_live.cpp
  LABELS ui e2e
  GUI
  TIMEOUT 300
  LIBS corvale_windowfixture)

# The live playback controller as the real window drives it, against the stub backend.
corvale_test(tst_window_live
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_window_live.cpp
  LABELS ui e2e
  GUI
  TIMEOUT 300
  LIBS corvale_windowfixture)

# A failed live channel plays again on return and on a click on its row (the fake libVLC).
corvale_test(tst_window_live_replay
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_window_live_replay.cpp
  LABELS ui e2e
  GUI
  TIMEOUT 300
  LIBS corvale_windowfixture)
corvale_use_fakevlc(tst_window_live_replay)

# The real window against a backend that sends markup in its texts.
corvale_test(tst_window_markup
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_window_markup.cpp
  LABELS ui e2e
  GUI
  TIMEOUT 300
  LIBS corvale_windowfixture)

# Movies and series in the real window against the stub backend: the window's functions behind
# the grids, the search debounce, the players opened and closed.
corvale_test(tst_window_movies
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_window_movies.cpp
  LABELS ui e2e
  GUI
  TIMEOUT 300
  # Timers follow the wall clock (the threaded render loop's animation clock runs ahead under Xvfb).
  ENV "QSG_RENDER_LOOP=basic"
  LIBS corvale_windowfixture)

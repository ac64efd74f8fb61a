# Window tests: the real window driven like a user against the stub backend.

corvale_test(tst_window
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_window.cpp
  LABELS ui e2e
  GUI
  TIMEOUT 300
  LIBS corvale_app corvale_ui corvale_uiplugin corvale_quickdriver Qt6::Quick Qt6::Qml)

# Window tests: the QML logic libraries (Qt Quick Test) and the real window
# driven like a user against the stub backend.

corvale_test(tst_ui_logic
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ui_logic.cpp
  LABELS ui
  LIBS corvale_ui corvale_uiplugin Qt6::QuickTest Qt6::Quick)
target_compile_definitions(tst_ui_logic PRIVATE QUICK_TEST_SOURCE_DIR="${CMAKE_CURRENT_LIST_DIR}/logic")

corvale_test(tst_window
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_window.cpp
  LABELS ui e2e
  GUI
  TIMEOUT 300
  LIBS corvale_app corvale_ui corvale_uiplugin corvale_quickdriver Qt6::Quick Qt6::Qml)

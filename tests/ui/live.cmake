# Live TV page: the filter library (Qt Quick Test), the list model, the player
# shell and overlay window in a real window, and the page end to end.

corvale_test(live_logic
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/live_logic.cpp
  LABELS ui
  LIBS corvale_ui corvale_uiplugin Qt6::QuickTest Qt6::Quick)
target_compile_definitions(live_logic PRIVATE QUICK_TEST_SOURCE_DIR="${CMAKE_CURRENT_LIST_DIR}/live_logic")

corvale_test(live_shell_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/live_shell_test.cpp
  LABELS ui e2e
  GUI
  TIMEOUT 180
  LIBS corvale_ui corvale_uiplugin Qt6::Quick Qt6::Qml)
target_compile_definitions(live_shell_test PRIVATE LIVE_SHELL_HARNESS="${CMAKE_CURRENT_LIST_DIR}/live_shell/Harness.qml")

# Live TV page: the player shell and overlay window in a real window, and the
# page end to end. Its filter library is tested with the other QML libraries (qml/qml.cmake).

corvale_test(live_shell_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/live_shell_test.cpp
  LABELS ui e2e
  GUI
  TIMEOUT 180
  LIBS corvale_ui corvale_uiplugin corvale_quickdriver Qt6::Quick Qt6::Qml)
target_compile_definitions(live_shell_test PRIVATE LIVE_SHELL_HARNESS="${CMAKE_CURRENT_LIST_DIR}/live_shell/Harness.qml")

# The page end to end with the demo backend and real libVLC.
corvale_test(live_page_e2e_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/live_page_e2e_test.cpp
  LABELS ui e2e
  GUI
  TIMEOUT 400
  # Xvfb has no vsync: the threaded render loop's animation clock, which also drives QML
  # timers, then runs ahead of the wall clock and the 240 ms search debounce fires early.
  ENV "CORVALE_DEVSERVER=$<TARGET_FILE:corvale-devserver>" "QSG_RENDER_LOOP=basic"
  LIBS corvale_app corvale_ui corvale_uiplugin corvale_quickdriver Qt6::Quick Qt6::Qml)
add_dependencies(live_page_e2e_test corvale-devserver)
set_tests_properties(live_page_e2e_test PROPERTIES RESOURCE_LOCK moving-picture) # see tests/ui/vod/vod.cmake

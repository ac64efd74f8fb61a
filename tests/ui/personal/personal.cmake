# What the client remembers for an account, end to end with the demo backend and real libVLC:
# resume with its notice, the continue-watching row, remembered audio, the next episode.
corvale_test(personal_e2e_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/personal_e2e_test.cpp
  LABELS ui e2e store
  GUI
  TIMEOUT 300
  # The basic render loop keeps QML timers (the notice, the countdown) on the wall clock under Xvfb.
  ENV "CORVALE_DEVSERVER=$<TARGET_FILE:corvale-devserver>" "QSG_RENDER_LOOP=basic"
  LIBS corvale_app corvale_ui corvale_uiplugin corvale_quickdriver Qt6::Quick Qt6::Qml)
add_dependencies(personal_e2e_test corvale-devserver)
set_tests_properties(personal_e2e_test PROPERTIES RESOURCE_LOCK moving-picture) # see tests/ui/vod/vod.cmake

# Movies and series end to end with the demo backend and real libVLC: the grids, the
# movie and episode players with their overlay controls, audio and subtitle choices.
corvale_test(vod_e2e_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/vod_e2e_test.cpp
  LABELS ui e2e
  GUI
  TIMEOUT 300
  # As for the live page: the basic render loop keeps QML timers on the wall clock under Xvfb.
  ENV "CORVALE_DEVSERVER=$<TARGET_FILE:corvale-devserver>" "QSG_RENDER_LOOP=basic"
  LIBS corvale_app corvale_ui corvale_uiplugin corvale_quickdriver Qt6::Quick Qt6::Qml)
add_dependencies(vod_e2e_test corvale-devserver)
# The tests that compare the screen a moment apart to see the picture move need libVLC to decode in
# real time: they take turns, so two of them never decode video on a loaded machine at once.
set_tests_properties(vod_e2e_test PROPERTIES RESOURCE_LOCK moving-picture)

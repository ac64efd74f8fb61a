# Packages and payments in the real window against the stub backend: the premium popup's rule,
# the packages, the payment modal, copying, the payment report and the trial request.
corvale_test(tst_window_packages
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_window_packages.cpp
  LABELS ui e2e
  GUI
  TIMEOUT 300
  # Timers follow the wall clock (the threaded render loop's animation clock runs ahead under Xvfb).
  ENV "QSG_RENDER_LOOP=basic"
  LIBS corvale_windowfixture)

# From "no package" to watching with the demo backend and real libVLC: a paid and approved
# package, and a granted trial.
corvale_test(packages_e2e_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/packages_e2e_test.cpp
  LABELS ui e2e
  GUI
  TIMEOUT 400
  ENV "CORVALE_DEVSERVER=$<TARGET_FILE:corvale-devserver>" "QSG_RENDER_LOOP=basic"
  LIBS corvale_app corvale_ui corvale_uiplugin corvale_quickdriver Qt6::Quick Qt6::Qml)
add_dependencies(packages_e2e_test corvale-devserver)

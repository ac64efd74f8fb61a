corvale_test(app_run_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_run_test.cpp LABELS app e2e GUI LIBS corvale_app)
target_compile_definitions(app_run_test PRIVATE CORVALE_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
add_dependencies(app_run_test corvale)

corvale_test(app_broken_document_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_broken_document_test.cpp LABELS app GUI LIBS corvale_app)
qt_add_resources(app_broken_document_test "broken_document" PREFIX /broken BASE ${CMAKE_CURRENT_LIST_DIR}/app_broken FILES ${CMAKE_CURRENT_LIST_DIR}/app_broken/Main.qml)
# The client and this test's own program write their start-up trace beside the executable, the one file
# in build/bin these tests share.
set_tests_properties(app_run_test app_broken_document_test PROPERTIES RESOURCE_LOCK corvale-startup-log)

# The real executable in a home of its own against the demo backend: owner-only files (fresh and
# over an older install) and a full disk (a small tmpfs home, as root).
corvale_test(app_private_data_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_private_data_test.cpp
  ${CMAKE_SOURCE_DIR}/tests/support/devserver_fixture.h
  LABELS app e2e store GUI TIMEOUT 240
  ENV "CORVALE_DEVSERVER=$<TARGET_FILE:corvale-devserver>")
target_compile_definitions(app_private_data_test PRIVATE CORVALE_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
add_dependencies(app_private_data_test corvale corvale-devserver)
set_tests_properties(app_private_data_test PROPERTIES RESOURCE_LOCK "x11-display;corvale-startup-log")

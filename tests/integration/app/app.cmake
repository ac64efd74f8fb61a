corvale_test(app_run_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_run_test.cpp LABELS app e2e GUI LIBS corvale_app)
target_compile_definitions(app_run_test PRIVATE CORVALE_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
add_dependencies(app_run_test corvale)

corvale_test(app_broken_document_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_broken_document_test.cpp LABELS app GUI LIBS corvale_app)
qt_add_resources(app_broken_document_test "broken_document" PREFIX /broken BASE ${CMAKE_CURRENT_LIST_DIR}/app_broken FILES ${CMAKE_CURRENT_LIST_DIR}/app_broken/Main.qml)
# The client and this test's own program write their start-up trace beside the executable, the one file
# in build/bin these tests share.
set_tests_properties(app_run_test app_broken_document_test PROPERTIES RESOURCE_LOCK corvale-startup-log)

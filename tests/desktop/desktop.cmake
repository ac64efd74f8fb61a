# The client as a desktop citizen: screen-saver hold and media controls on a private session bus
# (the test binaries re-run themselves under dbus-run-session), one instance per user with the
# real executable, and the Linux package built, checked and started.
set(_desktop ${CMAKE_CURRENT_LIST_DIR})

corvale_test(desktop_session_test
  SOURCES ${_desktop}/desktop_session_test.cpp ${_desktop}/FakeDesktopServices.h ${_desktop}/BusCall.h
          ${_desktop}/PrivateBus.h ${CMAKE_SOURCE_DIR}/tests/support/playback_fixture.h
  LABELS desktop LIBS corvale_app Qt6::DBus)
corvale_use_fakevlc(desktop_session_test)
# The same binary without any session bus: a bare X server offers none.
corvale_add_test(desktop_session_without_bus
  COMMAND desktop_session_test withoutABusNothingIsOfferedAndNothingComplains
  LABELS desktop TIMEOUT 60 ENV "CORVALE_TEST_BUS=none" "LIBVLC_ROOT=${CORVALE_FAKEVLC_ROOT}")
set_tests_properties(desktop_session_without_bus PROPERTIES
  ENVIRONMENT_MODIFICATION "DBUS_SESSION_BUS_ADDRESS=unset:")

corvale_test(desktop_window_test
  SOURCES ${_desktop}/desktop_window_test.cpp ${_desktop}/BusCall.h ${_desktop}/PrivateBus.h
  LABELS desktop e2e GUI TIMEOUT 180
  LIBS corvale_windowfixture Qt6::DBus)
corvale_use_fakevlc(desktop_window_test)

corvale_test(desktop_instance_test
  SOURCES ${_desktop}/desktop_instance_test.cpp
  LABELS desktop e2e GUI TIMEOUT 180 LIBS Qt6::Gui)
target_compile_definitions(desktop_instance_test PRIVATE CORVALE_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
add_dependencies(desktop_instance_test corvale)
set_tests_properties(desktop_instance_test PROPERTIES RESOURCE_LOCK corvale-startup-log)

corvale_add_test(desktop_package_test
  COMMAND bash ${_desktop}/package_test.sh ${CMAKE_BINARY_DIR} $<TARGET_FILE:corvale-devserver>
  LABELS desktop e2e TIMEOUT 300 GUI)

# The channel's server end alone: answers, idle connections closed, open ones capped.
corvale_test(desktop_instance_server_test
  SOURCES ${_desktop}/desktop_instance_server_test.cpp
  LABELS desktop LIBS corvale_app)

# ApiClient against the stub backend over real sockets. Each test has a HOME
# of its own so settings, documents and keys never mix between tests.
foreach(_api_test api_transport_test api_session_test api_account_test api_desktop_test)
  corvale_test(${_api_test} SOURCES ${CMAKE_CURRENT_LIST_DIR}/${_api_test}.cpp ${CMAKE_CURRENT_LIST_DIR}/api_fixture.h
    LABELS api ENV "HOME=${CORVALE_TEST_HOME}/${_api_test}")
endforeach()

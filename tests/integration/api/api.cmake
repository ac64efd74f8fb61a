# ApiClient against the stub backend over real sockets. Each test has a HOME
# and a temporary folder of its own so settings, documents, keys and
# downloaded installers never mix between tests.
foreach(_api_test api_transport_test api_session_test api_account_test api_desktop_test api_update_test
    api_hostile_test)
  file(MAKE_DIRECTORY ${CORVALE_TEST_HOME}/${_api_test}/tmp)
  corvale_test(${_api_test} SOURCES ${CMAKE_CURRENT_LIST_DIR}/${_api_test}.cpp ${CMAKE_SOURCE_DIR}/tests/support/api_fixture.h
    LABELS api
    ENV "HOME=${CORVALE_TEST_HOME}/${_api_test}" "TMPDIR=${CORVALE_TEST_HOME}/${_api_test}/tmp")
endforeach()

# The installer's file below the update code: private folder, trust check, start from the verified file.
corvale_test(installer_file_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/installer_file_test.cpp ${CMAKE_SOURCE_DIR}/tests/support/installer_fixture.h
  LABELS api)

# The demo backend (corvale-devserver) as a real process on a free port.
foreach(_t devserver_api_test devserver_media_test devserver_libvlc_test)
  corvale_test(${_t}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/${_t}.cpp ${CMAKE_SOURCE_DIR}/tests/support/devserver_fixture.h
    LABELS devserver e2e
    ENV "CORVALE_DEVSERVER=$<TARGET_FILE:corvale-devserver>"
    TIMEOUT 300)
  add_dependencies(${_t} corvale-devserver)
endforeach()
target_sources(devserver_media_test PRIVATE ${CMAKE_SOURCE_DIR}/tools/devserver/HlsPlaylist.cpp)

# The real ApiClient against the running demo backend, with a HOME of its own for settings.
file(MAKE_DIRECTORY ${CORVALE_TEST_HOME}/devserver_contract_test)
corvale_test(devserver_contract_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/devserver_contract_test.cpp ${CMAKE_SOURCE_DIR}/tests/support/devserver_fixture.h
  LABELS devserver e2e
  ENV "CORVALE_DEVSERVER=$<TARGET_FILE:corvale-devserver>" "HOME=${CORVALE_TEST_HOME}/devserver_contract_test"
  TIMEOUT 300)
add_dependencies(devserver_contract_test corvale-devserver)
# The demo installer key the build setting CORVALE_TRUST_DEMO_INSTALLER_KEY trusts: the tests
# check that the demo backend signs with exactly that key.
foreach(_t devserver_api_test devserver_contract_test)
  target_compile_definitions(${_t} PRIVATE CORVALE_DEMO_INSTALLER_PUBLIC_KEY="${CORVALE_DEMO_INSTALLER_PUBLIC_KEY}")
endforeach()

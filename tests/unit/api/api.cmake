# Pure parts of ApiClient and the secret protection of the platform layer.
foreach(_api_test api_conventions_test api_secret_protection_test)
  corvale_test(${_api_test} SOURCES ${CMAKE_CURRENT_LIST_DIR}/${_api_test}.cpp
    LABELS api ENV "HOME=${CORVALE_TEST_HOME}/${_api_test}")
endforeach()

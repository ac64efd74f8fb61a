# Live, movie and series catalogues and their lookups against the stub backend.
foreach(_catalog_test catalog_requests_test catalog_lookups_test)
  corvale_test(${_catalog_test}
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/${_catalog_test}.cpp ${CMAKE_SOURCE_DIR}/tests/support/catalog_fixture.h
    LABELS api ENV "HOME=${CORVALE_TEST_HOME}/${_catalog_test}")
endforeach()

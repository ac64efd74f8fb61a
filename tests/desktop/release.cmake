# Release-grade builds: the Debian package to Debian's standard (lintian, hardening), and every
# client source compiled for Windows with mingw-w64 to syntax only. Labelled "release", apart from
# the desktop tests. Sanitizer and fuzzing builds are no release builds: they take neither.
if(CORVALE_SANITIZE OR CORVALE_FUZZ)
  return()
endif()
set(_release ${CMAKE_CURRENT_LIST_DIR})

# Only a hardened build makes the package (Debug builds and CORVALE_HARDENING=OFF are not).
if(CORVALE_HARDENED)
  corvale_add_test(desktop_package_lint_test COMMAND bash ${_release}/package_lint_test.sh ${CMAKE_BINARY_DIR}
    LABELS release TIMEOUT 300)
endif()

# Its compilations run four at a time; ctest counts them against its own -j.
corvale_add_test(windows_compile_check COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-windows-compile.sh ${CMAKE_BINARY_DIR}
  LABELS release TIMEOUT 300 ENV CORVALE_BUILD_JOBS=4)
set_tests_properties(windows_compile_check PROPERTIES PROCESSORS 4)

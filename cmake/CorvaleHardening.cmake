# Debian's hardening flags for the builds that ship (every build type but Debug): stack protector,
# _FORTIFY_SOURCE=2, format checks, full RELRO with BIND_NOW, and PIE. Taken from dpkg-buildflags
# (with every hardening feature on) where it exists, so a package build gets what Debian's own
# packages get; the same set is spelled out for machines without it. Optimisation and debug
# information stay the build type's, and the file prefix map (which names the build's folder)
# is left out so that compiler caches are shared between work trees.
#
# Sanitizer and fuzzing builds stay as they are: _FORTIFY_SOURCE and the sanitizers check the same
# calls in each other's way.
option(CORVALE_HARDENING "Build with Debian's hardening flags (not in Debug builds)" ON)

function(_corvale_buildflags name fallback out)
  set(flags "${fallback}")
  find_program(CORVALE_DPKG_BUILDFLAGS dpkg-buildflags)
  mark_as_advanced(CORVALE_DPKG_BUILDFLAGS)
  if(CORVALE_DPKG_BUILDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                            ${CORVALE_DPKG_BUILDFLAGS} --get ${name}
                    OUTPUT_VARIABLE got OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE rc)
    if(rc EQUAL 0)
      separate_arguments(flags UNIX_COMMAND "${got}")
    endif()
  endif()
  list(FILTER flags EXCLUDE REGEX "^(-g.*|-O.*|-f(file|debug|macro)-prefix-map=.*)$")
  set(${out} "${flags}" PARENT_SCOPE)
endfunction()

if(CORVALE_HARDENING AND NOT WIN32 AND NOT CORVALE_SANITIZE AND NOT CORVALE_FUZZ
   AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug"
   AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  _corvale_buildflags(CPPFLAGS "-Wdate-time;-D_FORTIFY_SOURCE=2" _cpp)
  _corvale_buildflags(CXXFLAGS "-fstack-protector-strong;-Wformat;-Werror=format-security" _cxx)
  _corvale_buildflags(LDFLAGS "-Wl,-z,relro;-Wl,-z,now" _ld)
  # A toolchain that already fortifies (Ubuntu's) would warn about the redefinition.
  add_compile_options(-U_FORTIFY_SOURCE ${_cpp} ${_cxx})
  add_link_options(${_ld})
  set(CMAKE_POSITION_INDEPENDENT_CODE ON)
  include(CheckPIESupported)
  check_pie_supported()
  set(CORVALE_HARDENED ON)
  message(STATUS "Hardening: ${_cpp} ${_cxx} ${_ld} PIE")
endif()

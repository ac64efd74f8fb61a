# The fake libVLC: the libVLC 3 entry points the client uses, scripted and recorded (see
# tests/support/fakevlc/FakeVlcControl.h). Built with the Linux file names LibVlcRuntime looks for, in the
# "lib/" layout: <build>/fakevlc/lib/libvlc.so.5, lib/libvlccore.so.9, lib/vlc/plugins/.
set(CORVALE_FAKEVLC_ROOT ${CMAKE_BINARY_DIR}/fakevlc)
set(CORVALE_FAKEVLC_MISSING_ROOT ${CMAKE_BINARY_DIR}/fakevlc-missing)
set(CORVALE_FAKEVLC_NOOPTIONAL_ROOT ${CMAKE_BINARY_DIR}/fakevlc-nooptional)

# _corvale_fakevlc(<target> <root> [definitions...]): one copy of the fake under <root>/lib.
function(_corvale_fakevlc target root)
  add_library(${target} SHARED ${CMAKE_CURRENT_LIST_DIR}/fakevlc/fakevlc.cpp)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME vlc PREFIX lib SUFFIX .so.5 NO_SONAME ON
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${root}/lib)
  target_compile_definitions(${target} PRIVATE ${ARGN})
  target_link_libraries(${target} PRIVATE Threads::Threads)
  target_link_options(${target} PRIVATE -Wl,-soname,libvlc.so.5)
  file(MAKE_DIRECTORY ${root}/lib/vlc/plugins)
endfunction()

find_package(Threads REQUIRED)
_corvale_fakevlc(corvale_fakevlc ${CORVALE_FAKEVLC_ROOT})
# A libVLC older than the API the client needs: a required entry point is missing.
_corvale_fakevlc(corvale_fakevlc_missing ${CORVALE_FAKEVLC_MISSING_ROOT} FAKEVLC_OMIT_REQUIRED)
# Without the two optional entry points (aspect ratio, libvlc_free).
_corvale_fakevlc(corvale_fakevlc_nooptional ${CORVALE_FAKEVLC_NOOPTIONAL_ROOT} FAKEVLC_OMIT_OPTIONAL)

# The core library only has to exist and load.
file(WRITE ${CMAKE_BINARY_DIR}/fakevlc-core.cpp
  "extern \"C\" __attribute__((visibility(\"default\"))) int fakevlc_core_marker(void) { return 9; }\n")
add_library(corvale_fakevlccore SHARED ${CMAKE_BINARY_DIR}/fakevlc-core.cpp)
set_target_properties(corvale_fakevlccore PROPERTIES
  OUTPUT_NAME vlccore PREFIX lib SUFFIX .so.9 NO_SONAME ON
  LIBRARY_OUTPUT_DIRECTORY ${CORVALE_FAKEVLC_ROOT}/lib)
target_link_options(corvale_fakevlccore PRIVATE -Wl,-soname,libvlccore.so.9)
add_custom_target(corvale_fakevlc_all DEPENDS corvale_fakevlc corvale_fakevlc_missing corvale_fakevlc_nooptional
  corvale_fakevlccore)

# corvale_use_fakevlc(<test>): the test runs against the fake (built first) through LIBVLC_ROOT, and
# FakeVlcControl finds it by default.
function(corvale_use_fakevlc name)
  add_dependencies(${name} corvale_fakevlc_all)
  target_compile_definitions(${name} PRIVATE CORVALE_FAKEVLC_ROOT="${CORVALE_FAKEVLC_ROOT}"
    CORVALE_FAKEVLC_MISSING_ROOT="${CORVALE_FAKEVLC_MISSING_ROOT}"
    CORVALE_FAKEVLC_NOOPTIONAL_ROOT="${CORVALE_FAKEVLC_NOOPTIONAL_ROOT}")
  target_link_libraries(${name} PRIVATE ${CMAKE_DL_LIBS})
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "LIBVLC_ROOT=${CORVALE_FAKEVLC_ROOT}")
endfunction()

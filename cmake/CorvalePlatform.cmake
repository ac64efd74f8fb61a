# The platform layer's pieces for one operating system, chosen in one place so that the
# Windows branch can be checked on a machine without a Windows toolchain
# (scripts/check-platform-selection.cmake runs it in script mode).
#
#   corvale_platform_selection(<Windows|Linux> <platform folder>
#                              <out sources> <out bus sources> <out system libraries>)
#
# sources: the shared Qt side and the operating system's folder; bus sources: those that need
# the session bus (QtDBus), built apart on Linux; system libraries: what the operating system's
# sources link.
function(corvale_platform_selection os root out_sources out_bus_sources out_libraries)
  # A new file re-runs the configuration (not available in script mode).
  if(CMAKE_SCRIPT_MODE_FILE)
    set(watch "")
  else()
    set(watch CONFIGURE_DEPENDS)
  endif()
  file(GLOB shared ${watch} ${root}/*.cpp ${root}/*.h)
  if(os STREQUAL "Windows")
    file(GLOB own ${watch} ${root}/win/*.cpp ${root}/win/*.h)
    set(bus "")
    set(libraries dwmapi crypt32 wintrust shell32 user32 gdi32 comctl32)
  elseif(os STREQUAL "Linux")
    file(GLOB own ${watch} ${root}/linux/*.cpp ${root}/linux/*.h)
    set(bus ${root}/linux/SleepInhibitorLinux.cpp ${root}/linux/MediaControlsLinux.cpp)
    list(REMOVE_ITEM own ${bus})
    set(libraries PkgConfig::X11)
  else()
    message(FATAL_ERROR "no platform layer for '${os}'")
  endif()
  set(${out_sources} ${shared} ${own} PARENT_SCOPE)
  set(${out_bus_sources} ${bus} PARENT_SCOPE)
  set(${out_libraries} ${libraries} PARENT_SCOPE)
endfunction()

# Drives the real Qt Quick window like a user (items by objectName, clicks, typing) and looks at
# the X screen (native windows included); used by the window tests and by the screenshot tool.
add_library(corvale_quickdriver STATIC
  ${CMAKE_CURRENT_LIST_DIR}/QuickDriver.cpp
  ${CMAKE_CURRENT_LIST_DIR}/QuickDriver.h
  ${CMAKE_CURRENT_LIST_DIR}/ScreenGrab.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScreenGrab.h)
target_link_libraries(corvale_quickdriver PUBLIC Qt6::Quick Qt6::Test PkgConfig::X11)
target_include_directories(corvale_quickdriver PUBLIC ${CMAKE_SOURCE_DIR})

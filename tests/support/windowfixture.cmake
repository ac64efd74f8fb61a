# The base of the window tests: the real window on UiObjects against the stub backend, driven
# through QuickDriver. Linking it brings the compiled QML module and the start-up objects along.
add_library(corvale_windowfixture STATIC
  ${CMAKE_CURRENT_LIST_DIR}/WindowFixture.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowFixture.h)
target_link_libraries(corvale_windowfixture PUBLIC
  corvale_app corvale_ui corvale_uiplugin corvale_quickdriver corvale_testsupport Qt6::Quick Qt6::Qml Qt6::Test)
target_include_directories(corvale_windowfixture PUBLIC ${CMAKE_SOURCE_DIR})

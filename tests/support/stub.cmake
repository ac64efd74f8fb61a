# The stub backend: a scripted HTTP/1.1 server on loopback for API and controller tests.
# corvale_test() links this library into every test automatically.
add_library(corvale_testsupport STATIC
  ${CMAKE_CURRENT_LIST_DIR}/StubBackend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StubBackend.h)
target_link_libraries(corvale_testsupport PUBLIC corvale_core Qt6::Core Qt6::Network)
target_include_directories(corvale_testsupport PUBLIC ${CMAKE_SOURCE_DIR})

# The real window against a hostile backend at full loopback speed: longest GUI stall and peak
# memory growth for an endless body, a 50 MB page and refused stream addresses (needs an X display).
if(TARGET corvale_windowfixture)
  add_executable(hostile_window_bench ${CMAKE_CURRENT_LIST_DIR}/hostile_window_bench.cpp)
  target_link_libraries(hostile_window_bench PRIVATE corvale_windowfixture Qt6::Test)
endif()

# The GUI thread's longest stall while large or hostile replies arrive (needs the stub backend).
if(TARGET corvale_testsupport)
  add_executable(net_stall_bench ${CMAKE_CURRENT_LIST_DIR}/net_stall_bench.cpp)
  target_link_libraries(net_stall_bench PRIVATE corvale_core corvale_testsupport)
endif()

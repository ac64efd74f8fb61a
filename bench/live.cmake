# Paging the live channel list at scale in the real QML view (needs the stub backend).
if(TARGET corvale_testsupport)
  add_executable(live_paging_bench ${CMAKE_CURRENT_LIST_DIR}/live_paging_bench.cpp)
  target_link_libraries(live_paging_bench PRIVATE corvale_core corvale_testsupport corvale_ui corvale_uiplugin
    Qt6::Quick Qt6::Qml)
  target_compile_definitions(live_paging_bench PRIVATE LIVE_BENCH_QML="${CMAKE_CURRENT_LIST_DIR}/live_paging/Bench.qml")
endif()

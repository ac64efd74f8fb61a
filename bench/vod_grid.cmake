# The movie grid at scale in a real window: one appended page and one typed search letter,
# 120 or 1,200 movies beside 20,000 (needs an X display; posters come from the stub backend).
if(TARGET corvale_testsupport)
  add_executable(vod_grid_bench ${CMAKE_CURRENT_LIST_DIR}/vod_grid_bench.cpp)
  target_link_libraries(vod_grid_bench PRIVATE corvale_core corvale_testsupport corvale_startup_base corvale_ui
    corvale_uiplugin Qt6::Quick Qt6::Qml)
  target_compile_definitions(vod_grid_bench PRIVATE VOD_GRID_BENCH_QML="${CMAKE_CURRENT_LIST_DIR}/vod_grid/Harness.qml")
endif()

# Catalogue ingestion at service scale through the stub backend (needs the test support library).
if(TARGET corvale_testsupport)
  add_executable(catalog_bench ${CMAKE_CURRENT_LIST_DIR}/catalog_bench.cpp)
  target_link_libraries(catalog_bench PRIVATE corvale_core corvale_testsupport)
endif()

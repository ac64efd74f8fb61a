corvale_test(app_startup_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/app_startup_test.cpp LABELS app LIBS corvale_app)

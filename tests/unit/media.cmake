# libVLC runtime loader and the fake libVLC.
corvale_test(media_libvlc_runtime_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/media_libvlc_runtime_test.cpp LABELS media)
corvale_use_fakevlc(media_libvlc_runtime_test)
corvale_test(media_fakevlc_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/media_fakevlc_test.cpp LABELS media)
corvale_use_fakevlc(media_fakevlc_test)

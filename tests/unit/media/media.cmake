# libVLC runtime loader and the fake libVLC.
corvale_test(media_libvlc_runtime_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/media_libvlc_runtime_test.cpp LABELS media)
corvale_use_fakevlc(media_libvlc_runtime_test)
corvale_test(media_fakevlc_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/media_fakevlc_test.cpp LABELS media)
corvale_use_fakevlc(media_fakevlc_test)
corvale_test(media_libvlc_instance_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/media_libvlc_instance_test.cpp LABELS media)
corvale_use_fakevlc(media_libvlc_instance_test)
# Appended after corvale_use_fakevlc's LIBVLC_ROOT, so this one wins.
set_property(TEST media_libvlc_instance_test APPEND PROPERTY ENVIRONMENT "LIBVLC_ROOT=${CORVALE_FAKEVLC_MISSING_ROOT}")

# The personal data store on real SQLite files in temporary folders; the tracker also against the
# fake libVLC and the stub backend.
corvale_test(store_database_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/store_database_test.cpp LABELS store)
corvale_test(store_personal_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/store_personal_test.cpp LABELS store)
corvale_test(store_tracker_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/store_tracker_test.cpp ${CMAKE_SOURCE_DIR}/tests/support/playback_fixture.h
  LABELS store playback)
corvale_use_fakevlc(store_tracker_test)

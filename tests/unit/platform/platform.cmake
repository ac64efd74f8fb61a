# The platform layer's file services on real files: owner-only modes and the shader cache's index.
corvale_test(platform_private_files_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/platform_private_files_test.cpp
  LABELS store)

# The window's QML under Qt Quick Test, in one runner. The tree mirrors qml/: logic/ tests the
# JavaScript libraries, and a document's tests go in the folder named like the document's own.
corvale_test(tst_ui_qml
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_ui_qml.cpp
  LABELS ui
  LIBS corvale_ui corvale_uiplugin Qt6::QuickTest Qt6::Quick)
target_compile_definitions(tst_ui_qml PRIVATE QUICK_TEST_SOURCE_DIR="${CMAKE_CURRENT_LIST_DIR}")

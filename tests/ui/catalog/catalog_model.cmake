# The catalogue list model and its filter proxy, without a window.
corvale_test(catalog_model_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/catalog_model_test.cpp
  LABELS ui
  LIBS corvale_ui corvale_uiplugin Qt6::Qml)

# Catalogue records and the id index of paged lists.
corvale_test(catalog_records_test SOURCES ${CMAKE_CURRENT_LIST_DIR}/catalog_records_test.cpp LABELS api)

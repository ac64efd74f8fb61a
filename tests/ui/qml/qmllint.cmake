# qmllint over every QML document of qml/, with the module's import path (the
# build folder holds qml/qmldir and the C++ types' qmltypes).
find_program(CORVALE_QMLLINT qmllint HINTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS} /usr/lib/qt6/bin)
if(CORVALE_QMLLINT)
  corvale_add_test(qmllint LABELS ui TIMEOUT 300
    COMMAND ${CMAKE_COMMAND} -DQMLLINT=${CORVALE_QMLLINT} -DSOURCE_DIR=${CMAKE_SOURCE_DIR}/qml
      -DIMPORT_DIR=${CMAKE_BINARY_DIR} -P ${CMAKE_SOURCE_DIR}/scripts/qmllint.cmake)
else()
  message(WARNING "qmllint not found: the QML documents are not linted")
endif()

# Colours and metrics that several documents repeat are named in Theme.qml.
find_package(Python3 COMPONENTS Interpreter)
if(Python3_Interpreter_FOUND)
  corvale_add_test(qml_named_values LABELS ui
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/check-qml-values.py ${CMAKE_SOURCE_DIR}/qml)
  # The checker itself on a fixture: a radius in two documents, a colour and a font size
  # Theme names are reported; zero, a value met once, the same number in another kind and comments are not.
  corvale_add_test(qml_named_values_fixture LABELS ui
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/scripts/check-qml-values.py
      ${CMAKE_CURRENT_LIST_DIR}/values-fixture)
  set_tests_properties(qml_named_values_fixture PROPERTIES PASS_REGULAR_EXPRESSION
    "colour #0d121c is named in Theme.qml but written out at One.qml:6\nfont 15 is named in Theme.qml but written out at One.qml:7\nradius 12 repeated in 2 places: One.qml:4, Two.qml:4\n8 literal values checked, 3 to name in Theme.qml")
else()
  message(WARNING "python3 not found: the QML's named values are not checked")
endif()

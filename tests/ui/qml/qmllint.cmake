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

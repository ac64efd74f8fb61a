import QtQuick

Window {
    this is not a valid document
}

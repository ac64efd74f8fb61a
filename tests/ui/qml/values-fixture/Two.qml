import QtQuick

Rectangle {
    radius: 12
    spacing: 0
    border.width: 12
    color: "white"
}

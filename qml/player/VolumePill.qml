pragma ComponentBehavior: Bound
import QtQuick
import qml

// The volume in per cent beside a player's volume slider.
Rectangle {
    id: pill

    property int percent: 100

    width: 60
    height: 36
    radius: 18
    color: "#88151b25"
    border.width: 1
    border.color: Theme.chromeBorder
    opacity: 0.92

    Text {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: pill.percent + "%"
        color: Theme.textBright
        font.pixelSize: 12
        font.bold: true
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import qml

// The volume in per cent beside a player's volume slider.
Rectangle {
    id: pill

    property int percent: 100

    width: Theme.size60
    height: Theme.size36
    radius: Theme.radius18
    color: "#88151b25"
    border.width: Theme.stroke1
    border.color: Theme.chromeBorder
    opacity: 0.92

    Text {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: pill.percent + "%"
        color: Theme.textBright
        font.pixelSize: Theme.font12
        font.bold: true
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import qml

// The players' slider: a thin track, the accent fill up to the value and a
// round handle. Never takes the keyboard focus (the players own their keys).
Slider {
    id: control

    property color fillColor: Theme.accent
    property color trackColor: "#2cffffff"

    height: Theme.size46
    focusPolicy: Qt.NoFocus

    background: Rectangle {
        x: control.leftPadding
        y: control.topPadding + control.availableHeight / 2 - height / 2
        width: control.availableWidth
        height: Theme.size6
        radius: Theme.radius3
        color: control.trackColor

        Rectangle {
            objectName: "sliderFill"
            width: control.visualPosition * parent.width
            height: parent.height
            radius: Theme.radius3
            color: control.fillColor
        }
    }
    handle: Rectangle {
        x: control.leftPadding + control.visualPosition * (control.availableWidth - width)
        y: control.topPadding + control.availableHeight / 2 - height / 2
        width: Theme.size18
        height: Theme.size18
        radius: Theme.radius9
        color: Theme.textBright
        border.width: Theme.stroke2
        border.color: control.fillColor
    }
}

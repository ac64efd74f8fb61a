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

    height: 46
    focusPolicy: Qt.NoFocus

    background: Rectangle {
        x: control.leftPadding
        y: control.topPadding + control.availableHeight / 2 - height / 2
        width: control.availableWidth
        height: 6
        radius: 3
        color: control.trackColor

        Rectangle {
            objectName: "sliderFill"
            width: control.visualPosition * parent.width
            height: parent.height
            radius: 3
            color: control.fillColor
        }
    }
    handle: Rectangle {
        x: control.leftPadding + control.visualPosition * (control.availableWidth - width)
        y: control.topPadding + control.availableHeight / 2 - height / 2
        width: 18
        height: 18
        radius: 9
        color: Theme.textBright
        border.width: 2
        border.color: control.fillColor
    }
}

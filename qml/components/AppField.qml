import QtQuick
import QtQuick.Controls.Basic

// Single-line text field of the dark theme.
TextField {
    id: control

    property color textPrimary: "#f7f8fb"
    property color borderSoft: "#1affffff"

    implicitHeight: 54
    color: textPrimary
    placeholderTextColor: "#8f98a8"
    selectionColor: "#55e50914"
    selectedTextColor: textPrimary
    font.pixelSize: 15
    leftPadding: 16
    rightPadding: 16
    topPadding: Math.max(10, Math.round((height - font.pixelSize - 16) / 2))
    bottomPadding: topPadding
    hoverEnabled: false
    verticalAlignment: TextInput.AlignVCenter

    background: Rectangle {
        radius: 16
        color: "#0dffffff"
        border.width: 1
        border.color: control.activeFocus ? "#40ffffff" : control.borderSoft
    }
}

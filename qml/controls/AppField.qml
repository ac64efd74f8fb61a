import QtQuick
import QtQuick.Controls.Basic
import qml

// Single-line text field of the dark theme.
TextField {
    id: control

    property color textPrimary: Theme.textPrimary
    property color borderSoft: Theme.borderSoft

    implicitHeight: Theme.fieldHeight
    color: textPrimary
    placeholderTextColor: Theme.placeholder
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
        border.color: control.activeFocus ? Theme.borderFocus : control.borderSoft
    }
}

import QtQuick
import QtQuick.Controls.Basic
import qml

// The app's push button: red primary or slate secondary. No hover look and
// no keyboard focus, like every shared control.
Button {
    id: control

    property bool secondary: false

    implicitHeight: Theme.buttonHeight
    leftPadding: 28
    rightPadding: 28
    topPadding: 0
    bottomPadding: 0
    hoverEnabled: false
    focusPolicy: Qt.NoFocus
    opacity: enabled ? 1 : 0.45
    scale: down ? 0.97 : 1
    font.family: Theme.displayFont
    font.pixelSize: 15
    font.bold: true

    Behavior on scale {
        NumberAnimation { duration: 150; easing.type: Easing.OutCubic }
    }

    contentItem: Text {
        textFormat: Text.PlainText
        text: control.text
        font: control.font
        color: control.secondary ? Theme.textSoft : Theme.textBright
        opacity: control.enabled ? 1 : 0.5
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitHeight: Theme.buttonHeight
        radius: Theme.controlRadius
        border.width: 1
        border.color: control.secondary ? (control.down ? "#4a5568" : "#2d3748")
                                        : (control.down ? "#ff1a25" : Theme.accent)
        gradient: Gradient {
            GradientStop {
                position: 0.0
                color: control.secondary ? (control.down ? "#252f3f" : "#1e293b")
                                         : (control.down ? "#b91c1c" : "#dc2626")
            }
            GradientStop {
                position: 1.0
                color: control.secondary ? (control.down ? "#1a2230" : "#131923")
                                         : (control.down ? "#991b1b" : "#b91c1c")
            }
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import qml
import "../logic/Focus.js" as Focus

// Filter chip: red while active, slate otherwise.
Button {
    id: control

    property bool active: false

    implicitHeight: Theme.chipHeight
    leftPadding: Theme.space18
    rightPadding: Theme.space18
    topPadding: 0
    bottomPadding: 0
    hoverEnabled: false
    focusPolicy: Qt.TabFocus
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    Accessible.onPressAction: control.clicked()
    Accessible.name: control.text
    Accessible.selected: control.active
    Keys.onLeftPressed: function (event) { event.accepted = Focus.moveInRow(control, false); }
    Keys.onRightPressed: function (event) { event.accepted = Focus.moveInRow(control, true); }
    scale: down ? 0.97 : 1
    font.pixelSize: Theme.font13
    font.bold: true

    Behavior on scale {
        NumberAnimation { duration: Theme.duration150; easing.type: Easing.OutCubic }
    }

    contentItem: Text {
        textFormat: Text.PlainText
        text: control.text
        font: control.font
        color: control.active ? Theme.textBright : "#e2e8f0"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        implicitHeight: Theme.chipHeight
        radius: Theme.controlRadius
        border.width: Theme.stroke1
        border.color: control.active ? (control.down ? "#ff4757" : Theme.accent)
                                     : (control.down ? "#5a708b" : "#3d4d63")
        gradient: Gradient {
            GradientStop {
                position: 0.0
                color: control.active ? (control.down ? Theme.dangerStrong : Theme.dangerDeep)
                                      : (control.down ? "#2d3a4f" : Theme.surfaceRaised)
            }
            GradientStop {
                position: 1.0
                color: control.active ? (control.down ? Theme.dangerDeep : "#7f1d1d")
                                      : (control.down ? Theme.surfaceRaised : Theme.surfaceBorder)
            }
        }
    }

    FocusRing {}
}

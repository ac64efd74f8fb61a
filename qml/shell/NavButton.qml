pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import qml

// Header navigation entry: label with an accent bar under it while active.
Button {
    id: control

    property bool active: false
    property real fontScale: 1.0
    property color textPrimary: Theme.textPrimary
    property color accent: Theme.accent

    padding: 0
    hoverEnabled: false
    focusPolicy: Qt.TabFocus
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    Accessible.onPressAction: control.clicked()
    Accessible.name: control.text
    Accessible.selected: control.active
    font.family: Theme.displayFont
    font.pixelSize: Math.round(16 * fontScale)
    font.bold: true

    contentItem: Item {
        Column {
            anchors.centerIn: parent
            spacing: Theme.space6

            Text {
                textFormat: Text.PlainText
                anchors.horizontalCenter: parent.horizontalCenter
                text: control.text
                font: control.font
                color: control.active ? control.textPrimary : "#9aa5b8"
                Behavior on color { ColorAnimation { duration: Theme.duration140 } }
            }
            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                height: Theme.size3
                radius: Theme.radius1_5
                width: control.active ? 40 : 0
                opacity: control.active ? 1 : 0
                color: control.accent
                Behavior on width { NumberAnimation { duration: Theme.duration180; easing.type: Easing.OutCubic } }
                Behavior on opacity { NumberAnimation { duration: Theme.duration120 } }
            }
        }
    }

    background: Rectangle {
        radius: Theme.radius8
        color: control.active ? "#15ffffff" : "transparent"
        Behavior on color { ColorAnimation { duration: Theme.duration150 } }
    }

    FocusRing {}
}

pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import qml

// The catalogue pages' pill button: slate ("secondary") or the page accent
// ("primary"), with a sheen over its upper part.
Button {
    id: control

    property bool primary: false
    property color accent: Theme.accent

    implicitHeight: Theme.size50
    leftPadding: Theme.space24
    rightPadding: Theme.space24
    topPadding: 0
    bottomPadding: 0
    hoverEnabled: false
    focusPolicy: Qt.TabFocus
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    Accessible.onPressAction: control.clicked()
    Accessible.name: control.text
    font.pixelSize: Theme.font14
    font.bold: true

    contentItem: Text {
        textFormat: Text.PlainText
        text: control.text
        font: control.font
        color: Theme.textBright
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    background: Rectangle {
        radius: Theme.radius18
        border.width: Theme.stroke1
        border.color: control.primary ? "#ff4553" : "#29384c"
        gradient: Gradient {
            GradientStop {
                position: 0.0
                color: control.primary ? (control.down ? "#ca1825" : control.accent)
                                       : (control.down ? "#253244" : "#1b2533")
            }
            GradientStop {
                position: 1.0
                color: control.primary ? (control.down ? "#a90f1b" : "#c91522")
                                       : (control.down ? "#18212d" : "#131b27")
            }
        }

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: Theme.space1
            height: Math.round(parent.height * 0.42)
            radius: Theme.radius17
            color: control.primary ? "#26ff9ba3" : Theme.hoverWash
        }
    }

    FocusRing {}
}

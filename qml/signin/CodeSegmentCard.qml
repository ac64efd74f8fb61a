pragma ComponentBehavior: Bound
import QtQuick
import qml

// One group of four characters of an issued code, with its reveal progress.
Item {
    id: root

    property string displayText: "****"
    property real revealProgress: 0
    property bool active: false
    property bool complete: false
    property color accentStrong: Theme.accentStrong

    implicitHeight: Theme.size72
    height: Theme.size72
    scale: active ? 1.028 : 1

    Behavior on scale {
        NumberAnimation { duration: Theme.duration180; easing.type: Easing.OutCubic }
    }

    Rectangle {
        id: body
        anchors.fill: parent
        radius: Theme.radius18
        border.width: Theme.stroke1
        border.color: root.complete ? "#3b82f6" : (root.active ? "#60a5fa" : Theme.slate)
        gradient: Gradient {
            GradientStop { position: 0.0; color: (root.complete || root.active) ? "#1e3a5f" : Theme.slate }
            GradientStop { position: 1.0; color: "#0f172a" }
        }
        clip: true

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: Theme.space1
            height: parent.height * 0.4
            radius: Theme.radius17
            gradient: Gradient {
                GradientStop { position: 0.0; color: (root.complete || root.active) ? "#4060a5fa" : Theme.lineStrong }
                GradientStop { position: 1.0; color: "transparent" }
            }
        }

        Rectangle {
            id: scanLine
            objectName: "scanLine"
            x: 11
            width: root.width - 22
            height: Theme.size2
            color: "#58ffffff"
            opacity: 0.75
            visible: root.active

            SequentialAnimation on y {
                running: root.active
                loops: Animation.Infinite
                NumberAnimation { from: 12; to: root.height - 14; duration: 520; easing.type: Easing.OutQuad }
                PauseAnimation { duration: 80 }
            }
        }
    }

    Rectangle {
        objectName: "segmentProgress"
        anchors.left: parent.left
        anchors.bottom: parent.bottom
        anchors.margins: Theme.space6
        width: Math.max(14, (root.width - 12) * Math.max(0, Math.min(1, root.revealProgress)))
        height: 4
        radius: 2
        color: root.complete ? "#47d7ff" : root.accentStrong
        opacity: root.complete ? 0.8 : (root.active ? 0.95 : 0.26)
    }

    Text {
        textFormat: Text.PlainText
        objectName: "segmentText"
        anchors.centerIn: parent
        width: root.width - 12
        horizontalAlignment: Text.AlignHCenter
        // Narrow cards (or a wide substitute font) shrink the text rather than clip it.
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 14
        text: root.displayText
        color: Theme.textBright
        font.family: Theme.displayFont
        font.pixelSize: Theme.font24
        font.bold: true
        font.letterSpacing: 1.4
    }
}

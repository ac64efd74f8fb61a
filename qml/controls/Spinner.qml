import QtQuick
import qml

// The busy sign: an accent dot going round a faint ring. Plain items, so that a
// screen of the first frame (the restore panel) needs no controls module.
Item {
    id: spinner

    property bool running: false
    property color color: Theme.accentStrong

    implicitWidth: 44
    implicitHeight: 44
    opacity: running ? 1 : 0

    Behavior on opacity {
        NumberAnimation { duration: 250 }
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: 4
        border.color: Qt.rgba(spinner.color.r, spinner.color.g, spinner.color.b, 0.22)
    }

    Item {
        anchors.fill: parent

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
            running: spinner.running && spinner.visible
        }

        Rectangle {
            x: Math.round((parent.width - width) / 2)
            width: 10
            height: 10
            radius: 5
            color: spinner.color
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import qml

// The busy sign: a ring of accent dots turning, the leading one brightest. Plain
// items, so that a screen of the first frame (the restore panel) needs no
// controls module.
Item {
    id: spinner

    property bool running: false
    property color color: Theme.accentStrong
    readonly property int dots: 8

    implicitWidth: Theme.size44
    implicitHeight: Theme.size44
    opacity: running ? 1 : 0

    Behavior on opacity {
        NumberAnimation { duration: 250 }
    }

    Item {
        id: ring
        anchors.fill: parent

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1200
            loops: Animation.Infinite
            running: spinner.running && spinner.visible
        }

        Repeater {
            model: spinner.dots
            Rectangle {
                required property int index
                readonly property real angle: 2 * Math.PI * index / spinner.dots
                readonly property real orbit: (Math.min(ring.width, ring.height) - width) / 2
                width: Math.max(3, Math.round(Math.min(ring.width, ring.height) / 10))
                height: width
                radius: width / 2
                x: ring.width / 2 + orbit * Math.sin(angle) - width / 2
                y: ring.height / 2 - orbit * Math.cos(angle) - height / 2
                color: spinner.color
                opacity: 0.25 + 0.75 * index / (spinner.dots - 1)
            }
        }
    }
}

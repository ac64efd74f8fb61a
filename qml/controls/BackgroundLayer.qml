import QtQuick

// The window's backdrop: two soft colour glows under a dark vertical wash.
Item {
    id: root

    Rectangle {
        anchors.fill: parent
        color: "#020307"
    }
    Rectangle {
        readonly property real diameter: root.width * 0.42
        width: diameter
        height: diameter
        radius: diameter / 2
        x: -0.25 * diameter
        y: -0.28 * diameter
        color: "#22e50914"
    }
    Rectangle {
        readonly property real diameter: root.width * 0.24
        width: diameter
        height: diameter
        radius: diameter / 2
        x: 0.76 * root.width
        y: 0.06 * root.height
        color: "#226e4dff"
    }
    Rectangle {
        anchors.fill: parent
        opacity: 0.95
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#090d16" }
            GradientStop { position: 0.38; color: "#04050b" }
            GradientStop { position: 1.0; color: "#020307" }
        }
    }
}

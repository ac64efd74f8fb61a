pragma ComponentBehavior: Bound
import QtQuick
import qml

// Window controls for a full-screen window: a strip that slides in when the
// pointer touches the top edge. Shown only while the window is full screen
// (a normal window has the system's title bar); the pointer in the top 8
// pixels reveals it, it stays while the pointer is over it and hides 1.5 s
// after the pointer has left both.
Item {
    id: root

    property string title: ""
    property real fontScale: 1.0
    property bool enabledForWindow: false   // the window is full screen
    property bool windowFullscreen: false
    property color textPrimary: Theme.textPrimary
    property color accent: Theme.accent

    property bool revealed: false
    readonly property bool pointerInside: hotZone.containsMouse || barArea.containsMouse
                                          || minimizeButton.hovered || maximizeButton.hovered || closeButton.hovered

    signal minimizeRequested()
    signal fullscreenToggleRequested()
    signal closeRequested()

    height: 48

    onPointerInsideChanged: {
        if (pointerInside && enabledForWindow) {
            hideDelay.stop();
            revealed = true;
        } else if (revealed) {
            hideDelay.restart();
        }
    }
    onEnabledForWindowChanged: {
        if (!enabledForWindow) {
            hideDelay.stop();
            revealed = false;
        } else if (hotZone.containsMouse) {
            revealed = true;
        }
    }

    Timer {
        id: hideDelay
        interval: Timings.titleBarHide
        onTriggered: {
            if (!root.pointerInside)
                root.revealed = false;
        }
    }

    // Hover zone along the top edge; clicks pass through to what lies beneath.
    MouseArea {
        id: hotZone
        objectName: "titleBarHotZone"
        z: 99
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: Theme.size8
        hoverEnabled: root.enabledForWindow
        acceptedButtons: Qt.NoButton
    }

    Rectangle {
        id: bar
        objectName: "hoverTitleBarStrip"
        z: 100
        anchors.fill: parent
        opacity: root.revealed ? 1 : 0
        visible: opacity > 0
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#e605070b" }
            GradientStop { position: 1.0; color: Theme.windowClear }
        }

        Behavior on opacity {
            NumberAnimation { duration: Theme.duration200; easing.type: Easing.OutCubic }
        }

        MouseArea {
            id: barArea
            anchors.fill: parent
            hoverEnabled: true
            onDoubleClicked: root.fullscreenToggleRequested()
        }

        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: root.title
            color: root.textPrimary
            font.family: Theme.displayFont
            font.pixelSize: Math.round(14 * root.fontScale)
            font.bold: true
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: Theme.space16
            anchors.verticalCenter: parent.verticalCenter
            spacing: Theme.space8

            TitleBarButton {
                id: minimizeButton
                objectName: "titleBarMinimize"
                glyph: "−"
                accessibleName: "Simge durumuna küçült"
                onClicked: root.minimizeRequested()
            }
            TitleBarButton {
                id: maximizeButton
                objectName: "titleBarFullscreen"
                glyph: root.windowFullscreen ? "❐" : "□"
                accessibleName: root.windowFullscreen ? "Tam ekrandan çık" : "Tam ekran"
                onClicked: root.fullscreenToggleRequested()
            }
            TitleBarButton {
                id: closeButton
                objectName: "titleBarClose"
                glyph: "×"
                accessibleName: "Kapat"
                hoverColor: root.accent
                onClicked: root.closeRequested()
            }
        }
    }

    component TitleBarButton: Rectangle {
        id: button
        property string glyph
        property string accessibleName
        property color hoverColor: Theme.buttonBorder
        readonly property bool hovered: buttonArea.containsMouse
        signal clicked()

        width: Theme.size36
        height: Theme.size28
        radius: Theme.radius6
        color: hovered ? hoverColor : Theme.pillBorder
        Accessible.role: Accessible.Button
        Accessible.name: button.accessibleName
        Accessible.onPressAction: button.clicked()

        Behavior on color {
            ColorAnimation { duration: Theme.duration120 }
        }

        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: button.glyph
            color: root.textPrimary
            font.pixelSize: Theme.font16
            font.bold: true
        }

        MouseArea {
            id: buttonArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: button.clicked()
        }
    }
}

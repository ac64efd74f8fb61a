pragma ComponentBehavior: Bound
import QtQuick
import qml

// Full-window question before the application quits. Modal: while open only its two
// buttons take keys and clicks; "Çıkış" has the keys first (Enter quits), Escape cancels.
Rectangle {
    id: root

    property bool open: false
    property real fontScale: 1.0
    property color textPrimary: Theme.textPrimary
    property color textMuted: Theme.textMuted
    property color borderSoft: Theme.borderSoft

    signal cancelRequested()
    signal quitRequested()

    color: Theme.dialogScrim
    opacity: open ? 1 : 0
    visible: opacity > 0

    Behavior on opacity {
        NumberAnimation { duration: Theme.duration200 }
    }

    Keys.onPressed: function (event) { trap.handleKey(event); }
    Keys.onShortcutOverride: function (event) { trap.overrideShortcut(event); }
    ModalKeyTrap {
        id: trap
        panel: root
        open: root.open
        coversWindow: true
        initialFocus: quitButton
        onCancelled: root.cancelRequested()
    }
    Accessible.role: Accessible.Dialog
    Accessible.name: "Çıkış yapmak istiyor musunuz?"

    // Blocks the window while open; a click outside the card closes it. While
    // fading out it lets clicks through again.
    MouseArea {
        readonly property bool backdrop: true
        anchors.fill: parent
        enabled: root.open
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
        onClicked: root.cancelRequested()
        onWheel: function (wheel) { wheel.accepted = true; }
    }

    Rectangle {
        objectName: "exitConfirmCard"
        anchors.centerIn: parent
        width: 420
        height: Theme.size220
        radius: Theme.radius20
        color: Theme.dialogFill
        border.width: Theme.stroke1
        border.color: root.borderSoft

        // Clicks on the card itself do not close it.
        MouseArea {
            readonly property bool backdrop: true
            anchors.fill: parent
            enabled: root.open
        }

        Column {
            anchors.fill: parent
            anchors.margins: Theme.space24
            anchors.topMargin: 32
            spacing: Theme.space14

            Text {
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                // One line: a wide substitute font shrinks the title instead of wrapping it.
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 16
                text: "Çıkış yapmak istiyor musunuz?"
                Accessible.role: Accessible.Heading
                Accessible.name: text
                color: root.textPrimary
                font.family: Theme.displayFont
                font.pixelSize: Math.round(22 * root.fontScale)
                font.bold: true
            }
            Text {
                textFormat: Text.PlainText
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: "Corvale Pro'dan cikmak istediginize emin misiniz?"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                color: root.textMuted
                font.pixelSize: Math.round(14 * root.fontScale)
            }
        }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Theme.space28
            spacing: Theme.space12

            AppButton {
                objectName: "exitConfirmCancel"
                secondary: true
                width: Theme.size120
                text: "Iptal"
                onClicked: root.cancelRequested()
            }
            AppButton {
                id: quitButton
                objectName: "exitConfirmQuit"
                defaultButton: true
                width: Theme.size120
                text: "Çıkış"
                onClicked: root.quitRequested()
            }
        }
    }
}

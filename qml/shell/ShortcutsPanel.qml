pragma ComponentBehavior: Bound
import QtQuick
import qml

// The window's keys, listed (F1 opens and closes it, Escape closes it). Modal while open.
Rectangle {
    id: root

    property bool open: false
    property bool isMacOS: false

    signal closeRequested()

    readonly property var entries: [
        { keys: "Tab / Shift+Tab", action: "Sonraki / önceki denetim" },
        { keys: "Enter / Boşluk", action: "Seçili denetimi kullan" },
        { keys: "Ok tuşları", action: "Liste, ızgara ve çip satırında gezin" },
        { keys: "Esc", action: "Bir adım geri, tam ekrandan çık, pencereyi kapatma sorusu" },
        { keys: "Yukarı / Aşağı", action: "Canlı TV listesinde önceki / sonraki kanal" },
        { keys: "0–9", action: "Canlı TV: kanal numarası" },
        { keys: "Geri silme", action: "Canlı TV: önceki kanal" },
        { keys: "F", action: "Canlı TV: seçili kanal favorilere" },
        { keys: "Alt+1", action: "Canlı TV" },
        { keys: "Alt+2", action: "Film" },
        { keys: "Alt+3", action: "Dizi" },
        { keys: root.isMacOS ? "Ctrl+Cmd+F" : "F11", action: "Tam ekran" },
        { keys: root.isMacOS ? "Cmd+Q" : "Alt+F4", action: "Uygulamadan çık" },
        { keys: "F1", action: "Bu liste" }
    ]

    color: Theme.dialogScrim
    visible: open

    Keys.onPressed: function (event) {
        if (event.key === Qt.Key_F1)
            root.closeRequested();
        else
            trap.handleKey(event);
        event.accepted = true;
    }
    Keys.onShortcutOverride: function (event) { trap.overrideShortcut(event); }
    ModalKeyTrap {
        id: trap
        panel: root
        open: root.open
        coversWindow: true
        initialFocus: closeButton
        onCancelled: root.closeRequested()
        onAccepted: root.closeRequested()
    }
    Accessible.role: Accessible.Dialog
    Accessible.name: "Klavye kısayolları"

    MouseArea {
        readonly property bool backdrop: true
        anchors.fill: parent
        acceptedButtons: Qt.AllButtons
        onClicked: root.closeRequested()
        onWheel: function (wheel) { wheel.accepted = true; }
    }

    Rectangle {
        objectName: "shortcutListCard"
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 560)
        height: content.implicitHeight + 56
        radius: Theme.radius20
        color: Theme.dialogFill
        border.width: Theme.stroke1
        border.color: Theme.borderSoft

        MouseArea {
            readonly property bool backdrop: true
            anchors.fill: parent
        }

        Column {
            id: content
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.margins: Theme.space28
            spacing: Theme.space12

            Text {
                textFormat: Text.PlainText
                text: "Klavye kısayolları"
                color: Theme.textPrimary
                font.family: Theme.displayFont
                font.pixelSize: Theme.font22
                font.bold: true
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }

            Repeater {
                model: root.entries
                Row {
                    id: entry
                    required property var modelData
                    width: content.width
                    spacing: Theme.space16
                    Accessible.role: Accessible.StaticText
                    Accessible.name: entry.modelData.keys + ": " + entry.modelData.action

                    Text {
                        textFormat: Text.PlainText
                        width: 150
                        text: entry.modelData.keys
                        color: Theme.textBright
                        font.pixelSize: Theme.font14
                        font.bold: true
                    }
                    Text {
                        textFormat: Text.PlainText
                        width: entry.width - 166
                        text: entry.modelData.action
                        color: Theme.textMuted
                        font.pixelSize: Theme.font14
                        wrapMode: Text.Wrap
                    }
                }
            }

            AppButton {
                id: closeButton
                objectName: "shortcutListClose"
                anchors.right: parent.right
                secondary: true
                width: Theme.size120
                text: "Kapat"
                defaultButton: true
                onClicked: root.closeRequested()
            }
        }
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import qml

// WhatsApp and Telegram support links for signed-out users.
Row {
    id: root

    property color textMuted: Theme.textMuted

    signal linkActivated(string service)

    spacing: Theme.space20

    component SupportLink: Item {
        id: link
        property string service
        property string label
        property url icon

        implicitWidth: content.implicitWidth
        implicitHeight: content.implicitHeight
        readonly property int radius: Theme.radius4
        activeFocusOnTab: true
        Keys.onReturnPressed: root.linkActivated(link.service)
        Keys.onEnterPressed: root.linkActivated(link.service)
        Keys.onSpacePressed: function (event) { if (!event.isAutoRepeat) root.linkActivated(link.service); }
        Accessible.role: Accessible.Link
        Accessible.name: link.label
        Accessible.onPressAction: root.linkActivated(link.service)

        FocusRing {}

        Row {
            id: content
            spacing: Theme.space6

            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: Theme.size16
                height: Theme.size16
                sourceSize.width: Theme.size32
                sourceSize.height: Theme.size32
                // Decoded off the GUI thread: the SVG renderer is not needed for the first frame.
                asynchronous: true
                source: link.icon
            }
            Text {
                textFormat: Text.PlainText
                anchors.verticalCenter: parent.verticalCenter
                text: link.label
                color: root.textMuted
                font.pixelSize: Theme.font12
            }
        }
        MouseArea {
            anchors.fill: parent
            anchors.margins: Theme.spaceMinus4
            cursorShape: Qt.PointingHandCursor
            onClicked: root.linkActivated(link.service)
        }
    }

    SupportLink {
        objectName: "whatsappSupportLink"
        service: "whatsapp"
        label: "WhatsApp Destek"
        icon: "qrc:/icons/whatsapp.svg"
    }

    Rectangle {
        anchors.verticalCenter: parent.verticalCenter
        width: Theme.size1
        height: 12
        color: "#25ffffff"
    }

    SupportLink {
        objectName: "telegramSupportLink"
        service: "telegram"
        label: "Telegram Destek"
        icon: "qrc:/icons/telegram.svg"
    }
}

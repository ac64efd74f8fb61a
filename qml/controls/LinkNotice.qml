pragma ComponentBehavior: Bound
import QtQuick
import qml

// Shown at the bottom of the window when no handler opened a link: what happened, the link
// itself as plain text (selectable) and a button that copies it, so the user can open it
// elsewhere. It waits for the user longer than a toast; the cross closes it.
Rectangle {
    id: root

    property string message: ""
    property string link: ""
    property bool copyable: false
    property real maximumWidth: 640

    signal copyRequested()
    signal closeRequested()

    width: Math.min(root.maximumWidth, 640)
    height: column.implicitHeight + 32
    radius: 10
    // Solid: it sits over whatever the page shows.
    color: Theme.panelSoft
    border.width: Theme.stroke1
    border.color: Theme.info

    Accessible.role: Accessible.AlertMessage
    Accessible.name: root.message

    Column {
        id: column
        x: 20
        y: 16
        width: parent.width - 40 - closeButton.width
        spacing: Theme.space10

        Text {
            objectName: "linkNoticeText"
            textFormat: Text.PlainText
            width: parent.width
            text: root.message
            color: Theme.textPrimary
            font.pixelSize: Theme.font14
            font.bold: true
            wrapMode: Text.Wrap
        }
        Row {
            visible: root.link.length > 0
            width: parent.width
            spacing: Theme.space12

            TextEdit {
                objectName: "linkNoticeLink"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - (copyButton.visible ? copyButton.width + parent.spacing : 0)
                textFormat: TextEdit.PlainText
                text: root.link
                readOnly: true
                selectByMouse: true
                color: Theme.textSoft
                selectionColor: Theme.borderFocus
                font.pixelSize: Theme.font13
                wrapMode: TextEdit.WrapAnywhere
            }
            AppButton {
                id: copyButton
                objectName: "linkNoticeCopyButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.copyable
                secondary: true
                width: Math.max(112, implicitWidth)
                text: "Kopyala"
                onClicked: root.copyRequested()
            }
        }
    }

    Text {
        id: closeButton
        objectName: "linkNoticeClose"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.rightMargin: Theme.space14
        anchors.topMargin: Theme.space10
        width: Theme.size24
        height: Theme.size24
        textFormat: Text.PlainText
        text: "×"
        color: Theme.textMuted
        font.pixelSize: Theme.font20
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        Accessible.role: Accessible.Button
        Accessible.name: "Kapat"
        Accessible.onPressAction: root.closeRequested()

        MouseArea {
            anchors.fill: parent
            anchors.margins: -6
            cursorShape: Qt.PointingHandCursor
            onClicked: root.closeRequested()
        }
    }
}

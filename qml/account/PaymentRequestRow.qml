pragma ComponentBehavior: Bound
import QtQuick
import qml

// One payment report on the "payments" screen: package, status and date as
// the service wrote them, the status in the colour of its state (approved,
// rejected, expired, pending) and a line saying what that means for the user.
GlassCard {
    id: card

    property string title: ""
    property string status: ""
    property string createdAt: ""
    // "approved", "rejected", "expired" or "pending".
    property string kind: "pending"
    property string note: ""
    property color textPrimary: Theme.textPrimary
    property color textMuted: Theme.textMuted

    readonly property color stateColor: kind === "approved" ? Theme.success
                                        : (kind === "rejected" || kind === "expired") ? Theme.danger : Theme.info
    readonly property color stateFill: kind === "approved" ? Theme.successFill
                                       : (kind === "rejected" || kind === "expired") ? Theme.dangerFill : Theme.infoFill

    height: Math.max(104, column.implicitHeight + 36)
    color: Theme.playerCard

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Theme.space18
        spacing: Theme.space6

        Text {
            textFormat: Text.PlainText
            objectName: "paymentPackageTitle"
            width: parent.width
            text: card.title
            color: card.textPrimary
            font.family: Theme.displayFont
            font.pixelSize: Theme.font22
            font.bold: true
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        }
        Row {
            width: parent.width
            spacing: Theme.space10

            Rectangle {
                objectName: "paymentStatusPill"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(statusText.implicitWidth + 24, parent.width)
                height: statusText.height + 8
                radius: Theme.radius12
                color: card.stateFill
                border.width: Theme.stroke1
                border.color: card.stateColor

                Text {
                    textFormat: Text.PlainText
                    id: statusText
                    objectName: "paymentStatus"
                    x: 12
                    y: 4
                    width: parent.width - 24
                    text: card.status
                    color: card.stateColor
                    font.pixelSize: Theme.font14
                    font.bold: true
                    wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                }
            }
            Text {
                textFormat: Text.PlainText
                objectName: "paymentCreatedAt"
                anchors.verticalCenter: parent.verticalCenter
                text: card.createdAt
                color: "#8e98aa"
                font.pixelSize: Theme.font13
            }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "paymentStatusNote"
            width: parent.width
            visible: text.length > 0
            text: card.note
            color: card.textMuted
            font.pixelSize: Theme.font13
            wrapMode: Text.Wrap
        }
    }
}

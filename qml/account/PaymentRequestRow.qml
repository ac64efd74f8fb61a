pragma ComponentBehavior: Bound
import QtQuick
import qml

// One payment report on the "payments" screen: package, status and date as
// the service wrote them.
GlassCard {
    id: card

    property string title: ""
    property string status: ""
    property string createdAt: ""
    property color textPrimary: Theme.textPrimary
    property color textMuted: Theme.textMuted

    height: 104
    color: Theme.playerCard

    Column {
        anchors.fill: parent
        anchors.margins: 18
        spacing: 6

        Text {
            textFormat: Text.PlainText
            objectName: "paymentPackageTitle"
            width: parent.width
            text: card.title
            color: card.textPrimary
            font.family: Theme.displayFont
            font.pixelSize: 22
            font.bold: true
            elide: Text.ElideRight
        }
        Text {
            textFormat: Text.PlainText
            objectName: "paymentStatus"
            width: parent.width
            text: card.status
            color: card.textMuted
            font.pixelSize: 14
            elide: Text.ElideRight
        }
        Text {
            textFormat: Text.PlainText
            objectName: "paymentCreatedAt"
            width: parent.width
            text: card.createdAt
            color: "#8e98aa"
            font.pixelSize: 13
            elide: Text.ElideRight
        }
    }
}

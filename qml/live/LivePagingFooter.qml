pragma ComponentBehavior: Bound
import QtQuick
import qml

// The end of the channel list: a pill while more channels can come or are loading.
Item {
    id: footer

    property bool more: false
    property bool loading: false

    height: more ? 58 : 12

    Rectangle {
        objectName: "livePagingPill"
        visible: footer.more
        anchors.centerIn: parent
        width: pillText.implicitWidth + 32
        height: Theme.size34
        radius: Theme.radius17
        color: Theme.pillFill
        border.width: Theme.stroke1
        border.color: Theme.pillBorder

        Text {
            textFormat: Text.PlainText
            id: pillText
            anchors.centerIn: parent
            text: footer.loading ? "Kanallar yükleniyor" : "Daha fazla kanal için kaydırın"
            color: Theme.textMuted
            font.pixelSize: Theme.font12
            font.bold: true
        }
    }
}

import QtQuick
import QtQuick.Layouts
import qml

// One row of the live channel list: number, logo tile, title and group.
// Bound to the catalogue list model's roles.
Rectangle {
    id: row

    required property int index
    required property var record
    required property string itemId
    required property string title
    required property string group
    required property string artwork
    property bool selected: false
    property string artworkBaseUrl: ""

    signal activated(var channel)

    height: 88
    radius: 22
    color: selected ? Theme.accent : Theme.panelSoft
    border.width: 1
    border.color: selected ? Theme.rowSelectedBorder : Theme.rowBorder

    RowLayout {
        anchors.fill: parent
        anchors.margins: 14
        spacing: 14

        Text {
            textFormat: Text.PlainText
            text: row.index + 1
            color: row.selected ? Theme.textBright : Theme.rowNumber
            font.pixelSize: 15
            font.bold: true
        }
        Rectangle {
            Layout.preferredWidth: 54
            Layout.preferredHeight: 54
            radius: 18
            color: Theme.tile

            ArtworkPanel {
                anchors.fill: parent
                title: row.title
                sourceUrl: row.artwork
                baseUrl: row.artworkBaseUrl
                mode: "logo"
                compact: true
                cornerRadius: 18
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4

            Text {
                textFormat: Text.PlainText
                objectName: "channelTitle"
                Layout.fillWidth: true
                text: row.title
                color: Theme.textBright
                font.pixelSize: 18
                font.bold: true
                elide: Text.ElideRight
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: row.group.length > 0 ? row.group : "Canlı TV"
                color: row.selected ? Theme.rowSelectedText : Theme.textMuted
                font.pixelSize: 13
                elide: Text.ElideRight
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: row.activated(row.record)
    }
}

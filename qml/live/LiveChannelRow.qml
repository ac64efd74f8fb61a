pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import qml

// One row of the live channel list: number, logo tile, title and group, and
// the star that marks a favourite. Bound to the catalogue list model's roles
// (the favourites view binds the same names from its stored records). The
// row carries the gap below it, so a row the parental lock hides takes no
// room at all.
Item {
    id: row

    required property int index
    required property var record
    required property string itemId
    required property string title
    required property string group
    required property string artwork
    property bool selected: false
    property string artworkBaseUrl: ""
    property bool favourite: false
    // Hidden by the parental lock.
    property bool hidden: false
    // A stored favourite the service no longer lists: greyed, with a hint, never played.
    property bool unavailable: false
    property string hint: ""
    property int gap: 12

    signal activated(var channel)
    signal favouriteToggled(var channel)

    readonly property alias card: card

    height: hidden ? 0 : 88 + gap
    visible: !hidden

    Accessible.role: Accessible.ListItem
    Accessible.name: (row.index + 1) + ". " + row.title + (row.group.length > 0 ? ", " + row.group : "")
                     + (row.favourite ? ", favori" : "") + (row.hint.length > 0 ? ", " + row.hint : "")
    Accessible.selected: row.selected
    Accessible.onPressAction: {
        if (!row.unavailable)
            row.activated(row.record);
    }

    Rectangle {
        id: card
        objectName: "channelCard"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 88
        radius: Theme.radius22
        color: row.selected ? Theme.accent : Theme.panelSoft

        FocusRing {
            target: card
            shown: row.selected && !!row.ListView.view && row.ListView.view.activeFocus
        }
        border.width: Theme.stroke1
        border.color: row.selected ? Theme.rowSelectedBorder : Theme.rowBorder

        RowLayout {
            anchors.fill: parent
            anchors.margins: Theme.space14
            spacing: Theme.space14
            opacity: row.unavailable ? 0.45 : 1

            Text {
                textFormat: Text.PlainText
                text: row.index + 1
                color: row.selected ? Theme.textBright : Theme.rowNumber
                font.pixelSize: Theme.font15
                font.bold: true
            }
            Rectangle {
                Layout.preferredWidth: Theme.size54
                Layout.preferredHeight: Theme.size54
                radius: Theme.radius18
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
                spacing: Theme.space4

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
                    objectName: "channelSubtitle"
                    Layout.fillWidth: true
                    text: row.hint.length > 0 ? row.hint : (row.group.length > 0 ? row.group : "Canlı TV")
                    color: row.selected ? Theme.rowSelectedText : Theme.textMuted
                    font.pixelSize: Theme.font13
                    elide: Text.ElideRight
                }
            }
            // Room for the star drawn above the row's pointer area.
            Item {
                Layout.preferredWidth: Theme.size34
                Layout.preferredHeight: Theme.size34
            }
        }

        MouseArea {
            anchors.fill: parent
            enabled: !row.unavailable
            onClicked: row.activated(row.record)
        }

        MouseArea {
            id: starArea
            objectName: "channelStar"
            anchors.right: parent.right
            anchors.rightMargin: Theme.space10
            anchors.verticalCenter: parent.verticalCenter
            width: Theme.size40
            height: Theme.size40
            hoverEnabled: true
            Accessible.role: Accessible.Button
            Accessible.name: (row.favourite ? "Favorilerden çıkar: " : "Favorilere ekle: ") + row.title
            Accessible.checkable: true
            Accessible.checked: row.favourite
            Accessible.onPressAction: row.favouriteToggled(row.record)
            onClicked: row.favouriteToggled(row.record)

            StarIcon {
                anchors.centerIn: parent
                width: Theme.size24
                height: Theme.size24
                filled: row.favourite
                color: row.favourite ? Theme.favourite : (starArea.containsMouse ? Theme.textBright : Theme.textFaint)
            }
        }
    }
}

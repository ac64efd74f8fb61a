pragma ComponentBehavior: Bound
import QtQuick
import qml
import "../logic/LiveTv.js" as LiveTv

// What plays, as a television shows it: the channel's logo, "number · name" and its group, or
// the number being typed. Drawn over the video in the live player's overlay, at the top left.
Rectangle {
    id: banner

    property int number: 0
    property string title: ""
    property string group: ""
    property string logoUrl: ""
    property string artworkBaseUrl: ""
    // Digits typed so far; while not empty the banner shows them instead of the channel.
    property string typedNumber: ""
    property bool fullscreen: false

    readonly property string titleText: LiveTv.bannerTitle(number, title)
    readonly property string groupText: LiveTv.bannerGroup(group)

    width: Math.min(parent ? parent.width - 2 * anchors.leftMargin : 520, 520)
    height: Theme.size84
    radius: Theme.radius20
    color: "#d90d121c"
    border.width: Theme.stroke1
    border.color: Theme.chromeBorder

    Rectangle {
        id: logoTile
        anchors.left: parent.left
        anchors.leftMargin: Theme.space14
        anchors.verticalCenter: parent.verticalCenter
        width: Theme.size56
        height: Theme.size56
        radius: Theme.radius16
        color: Theme.tile
        visible: banner.typedNumber.length === 0

        ArtworkPanel {
            anchors.fill: parent
            title: banner.title
            sourceUrl: banner.logoUrl
            baseUrl: banner.artworkBaseUrl
            mode: "logo"
            compact: true
            cornerRadius: 16
        }
    }

    Column {
        anchors.left: logoTile.visible ? logoTile.right : parent.left
        anchors.leftMargin: Theme.space14
        anchors.right: parent.right
        anchors.rightMargin: Theme.space16
        anchors.verticalCenter: parent.verticalCenter
        spacing: Theme.space4
        visible: banner.typedNumber.length === 0

        Text {
            textFormat: Text.PlainText
            objectName: "bannerTitle"
            width: parent.width
            text: banner.titleText
            color: Theme.textBright
            font.pixelSize: banner.fullscreen ? 22 : 19
            font.bold: true
            elide: Text.ElideRight
        }
        Text {
            textFormat: Text.PlainText
            objectName: "bannerGroup"
            width: parent.width
            text: banner.groupText
            color: Theme.textMuted
            font.pixelSize: Theme.font13
            elide: Text.ElideRight
        }
    }

    Text {
        textFormat: Text.PlainText
        objectName: "bannerTypedNumber"
        anchors.centerIn: parent
        visible: banner.typedNumber.length > 0
        text: banner.typedNumber + "_"
        color: Theme.textBright
        font.family: Theme.displayFont
        font.pixelSize: 40
        font.bold: true
    }
}

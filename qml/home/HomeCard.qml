pragma ComponentBehavior: Bound
import QtQuick
import qml
import "../logic/Home.js" as Home
import "../logic/Items.js" as Items

// A carousel card: the artwork (a channel's logo fitted, posters cropped) or
// a gradient with the monogram, a shade, the title and a subtitle; on the
// "continue watching" row also how far it was watched and a remove control.
Item {
    id: card

    property var record: null
    property string kind: "movie"
    property string artworkBaseUrl: ""
    // The keyboard's place on the home page.
    property bool keyboardFocus: false
    property color surface: Theme.panelSoft
    property color accent: Theme.accent
    property color textPrimary: Theme.textPrimary
    property color textMuted: Theme.textMuted
    // How much was watched, 0..1; below 0 no bar is drawn.
    property real progress: -1
    property bool removable: false

    signal activated()
    signal removeRequested()

    readonly property string title: Home.cardTitle(kind, record)
    readonly property string subtitle: Home.cardSubtitle(kind, record)
    readonly property string artworkSource: Items.normalizeArtworkUrl(Home.cardArtwork(kind, record), artworkBaseUrl)
    readonly property bool imageShown: artworkSource.length > 0 && image.status === Image.Ready

    Rectangle {
        anchors.fill: parent
        radius: Theme.radius26
        color: card.surface
        border.width: Theme.stroke1
        border.color: Theme.pillBorder
    }
    FocusRing {
        shown: card.keyboardFocus
        radiusOf: 26
    }

    Accessible.role: Accessible.ListItem
    Accessible.name: card.subtitle.length > 0 ? card.title + ", " + card.subtitle : card.title
    Accessible.onPressAction: card.activated()

    Rectangle {
        id: art
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: parent.height - 74
        radius: Theme.radius26
        color: Theme.surfaceNight
        clip: true

        Rectangle {
            anchors.fill: parent
            radius: Theme.radius26
            visible: !card.imageShown
            gradient: Gradient {
                GradientStop { position: 0.0; color: Theme.accentWash }
                GradientStop { position: 0.45; color: Theme.infoVeil }
                GradientStop { position: 1.0; color: Theme.panelStrong }
            }

            Rectangle {
                objectName: "homeMonogram"
                anchors.centerIn: parent
                width: Theme.size84
                height: Theme.size84
                radius: Theme.radius24
                color: Theme.hairline
                border.width: Theme.stroke1
                border.color: Theme.chromeBorder

                Text {
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: Items.artworkMonogram(card.title, "CV", UiHelpers.toUpper)
                    color: card.textPrimary
                    font.pixelSize: Theme.font28
                    font.bold: true
                }
            }
        }

        Image {
            id: image
            objectName: "homeCardImage"
            anchors.fill: parent
            anchors.margins: card.kind === "live" ? 18 : 1
            source: card.artworkSource
            asynchronous: true
            cache: true
            fillMode: card.kind === "live" ? Image.PreserveAspectFit : Image.PreserveAspectCrop
            visible: card.imageShown
            smooth: true
            sourceSize.width: Math.ceil(width * Screen.devicePixelRatio)
            sourceSize.height: Math.ceil(height * Screen.devicePixelRatio)
        }

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: Math.min(88, parent.height)
            gradient: Gradient {
                GradientStop { position: 0.0; color: Theme.windowClear }
                GradientStop { position: 1.0; color: Theme.windowShade }
            }
        }
    }

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.space14
        spacing: Theme.space4

        Text {
            textFormat: Text.PlainText
            objectName: "homeCardTitle"
            width: parent.width
            text: card.title
            color: card.textPrimary
            font.pixelSize: Theme.font16
            font.bold: true
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
        }
        Text {
            textFormat: Text.PlainText
            objectName: "homeCardSubtitle"
            width: parent.width
            visible: text.length > 0
            text: card.subtitle
            color: card.textMuted
            font.pixelSize: Theme.font12
            elide: Text.ElideRight
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: card.activated()
    }

    Rectangle {
        objectName: "homeCardProgress"
        anchors.left: art.left
        anchors.right: art.right
        anchors.bottom: art.bottom
        anchors.margins: Theme.space14
        height: Theme.size5
        radius: 2.5
        color: Theme.borderFocus
        visible: card.progress >= 0

        Rectangle {
            objectName: "homeCardProgressFill"
            width: parent.width * Math.min(1, Math.max(0, card.progress))
            height: parent.height
            radius: parent.radius
            color: card.accent
        }
    }

    // Above the card's own MouseArea, so a press here does not play the title.
    Rectangle {
        id: removeButton
        objectName: "homeCardRemove"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: Theme.space10
        width: Theme.size36
        height: Theme.size36
        radius: Theme.radius18
        color: removeArea.pressed ? "#c0253041" : "#a0101822"
        border.width: Theme.stroke1
        border.color: Theme.chromeBorder
        visible: card.removable

        PlayerIcon {
            anchors.centerIn: parent
            name: "close"
            color: Theme.textBright
        }
        Accessible.role: Accessible.Button
        Accessible.name: "İzlemeye devam listesinden kaldır: " + card.title
        Accessible.onPressAction: card.removeRequested()

        MouseArea {
            id: removeArea
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: card.removeRequested()
        }
    }
}

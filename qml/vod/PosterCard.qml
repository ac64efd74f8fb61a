pragma ComponentBehavior: Bound
import QtQuick
import qml

// A poster card of the movie and series grids: the poster (or its gradient
// and monogram), a shade, the title and a subtitle; series carry a badge.
Item {
    id: card

    property string title: ""
    property string subtitle: ""
    property string artworkUrl: ""
    property string artworkBaseUrl: ""
    property string badge: ""
    property bool selected: false
    // The keyboard's place in the grid.
    property bool keyboardFocus: false
    property color surface: Theme.panelSoft
    property color accent: Theme.accent
    property color textPrimary: Theme.textPrimary
    property color textMuted: Theme.textMuted

    signal activated()

    readonly property int posterHeight: Math.round(width * 1.48)
    readonly property alias hovered: pointer.containsMouse

    implicitHeight: posterHeight + 82

    Rectangle {
        id: body
        anchors.fill: parent
        radius: Theme.radius24
        color: card.surface
        border.width: Theme.stroke1
        border.color: card.selected ? card.accent : (pointer.containsMouse ? Theme.panelBorder : Theme.pillBorder)
    }
    FocusRing {
        shown: card.keyboardFocus
        radiusOf: 24
    }

    Accessible.role: Accessible.ListItem
    Accessible.name: card.subtitle.length > 0 ? card.title + ", " + card.subtitle : card.title
    Accessible.selected: card.selected
    Accessible.onPressAction: card.activated()

    PosterArt {
        id: poster
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: card.posterHeight
        radius: Theme.radius24
        title: card.title
        sourceUrl: card.artworkUrl
        baseUrl: card.artworkBaseUrl
        textPrimary: card.textPrimary

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: Math.min(100, parent.height)
            radius: Theme.radius24
            gradient: Gradient {
                GradientStop { position: 0.0; color: Theme.windowClear }
                GradientStop { position: 1.0; color: Theme.windowShade }
            }
        }

        Rectangle {
            objectName: "cardBadge"
            visible: card.badge.length > 0
            x: 16
            y: 16
            width: Theme.size64
            height: Theme.size32
            radius: Theme.radius16
            color: Theme.tile

            Text {
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: card.badge
                color: card.textPrimary
                font.pixelSize: Theme.font12
                font.bold: true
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
            objectName: "cardTitle"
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
            objectName: "cardSubtitle"
            width: parent.width
            text: card.subtitle
            color: card.textMuted
            font.pixelSize: Theme.font12
            elide: Text.ElideRight
        }
    }

    MouseArea {
        id: pointer
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: card.activated()
    }
}

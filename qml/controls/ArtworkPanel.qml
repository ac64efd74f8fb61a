pragma ComponentBehavior: Bound
import QtQuick
import qml
import "../logic/Items.js" as Items

// Artwork tile: the image once it has loaded, a monogram tile until then or
// when there is none.
Item {
    id: root

    required property string title
    property string sourceUrl: ""
    property string mode: "logo"        // "logo" fits the image, "poster" crops it to fill
    property bool compact: false
    property real cornerRadius: 18
    property color textPrimary: Theme.textPrimary
    // Relative artwork paths are resolved against this address (the API's).
    property string baseUrl: ""

    readonly property string resolvedSource: Items.normalizeArtworkUrl(sourceUrl, baseUrl)
    readonly property bool imageShown: resolvedSource.length > 0 && image.status === Image.Ready
                                       && image.implicitWidth > 0

    Rectangle {
        anchors.fill: parent
        radius: root.cornerRadius
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#1de50914" }
            GradientStop { position: 0.44; color: "#11224dff" }
            GradientStop { position: 1.0; color: Theme.panelStrong }
        }
    }

    Image {
        id: image
        objectName: "artworkImage"
        anchors.fill: parent
        anchors.margins: root.mode === "poster" ? 1 : (root.compact ? 10 : 22)
        source: root.resolvedSource
        asynchronous: true
        cache: true
        fillMode: root.mode === "poster" ? Image.PreserveAspectCrop : Image.PreserveAspectFit
        clip: root.mode === "poster"
        visible: root.imageShown
        smooth: true
        // Decoded at the size shown (no mipmaps: generating them costs a software
        // renderer more than the whole rest of a frame).
        sourceSize.width: Math.ceil(width * Screen.devicePixelRatio)
        sourceSize.height: Math.ceil(height * Screen.devicePixelRatio)
    }

    Rectangle {
        anchors.fill: parent
        radius: root.cornerRadius
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#1205070b" }
            GradientStop { position: 0.58; color: "#3205070b" }
            GradientStop { position: 1.0; color: "#f005070b" }
        }
    }

    Rectangle {
        id: fallback
        objectName: "artworkFallback"
        readonly property real side: Math.max(0, Math.min(root.width - 8, root.height - 8))
        visible: !root.imageShown
        anchors.centerIn: parent
        width: side
        height: side
        radius: Math.max(16, side / 3)
        color: Theme.borderSoft
        border.width: Theme.stroke1
        border.color: Theme.buttonBorder

        Text {
            textFormat: Text.PlainText
            anchors.centerIn: parent
            text: Items.artworkMonogram(root.title, "CV", UiHelpers.toUpper)
            color: root.textPrimary
            font.bold: true
            font.pixelSize: Math.max(16, Math.round(0.34 * fallback.side))
        }
    }
}

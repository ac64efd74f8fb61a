pragma ComponentBehavior: Bound
import QtQuick
import qml
import "../logic/Items.js" as Items

// A poster cropped to fill, loaded off the GUI thread and decoded at the size
// shown; until it has loaded (or when it cannot) a gradient with the monogram.
Rectangle {
    id: art

    property string title: ""
    property string sourceUrl: ""
    // Relative artwork paths are resolved against this address (the API's).
    property string baseUrl: ""
    property string monogramFallback: "CV"
    property int tileSize: 84
    property int tileRadius: 26
    property int monogramSize: 28
    property color textPrimary: Theme.textPrimary

    readonly property string resolvedSource: Items.normalizeArtworkUrl(sourceUrl, baseUrl)
    readonly property bool imageShown: resolvedSource.length > 0 && image.status === Image.Ready

    color: "#0a0f16"
    clip: true

    Rectangle {
        anchors.fill: parent
        radius: art.radius
        visible: !art.imageShown
        gradient: Gradient {
            GradientStop { position: 0.0; color: Theme.accentWash }
            GradientStop { position: 0.48; color: Theme.infoVeil }
            GradientStop { position: 1.0; color: Theme.panelStrong }
        }

        Rectangle {
            objectName: "monogramTile"
            anchors.centerIn: parent
            width: art.tileSize
            height: art.tileSize
            radius: art.tileRadius
            color: Theme.hairline
            border.width: Theme.stroke1
            border.color: Theme.chromeBorder

            Text {
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: Items.artworkMonogram(art.title, art.monogramFallback, UiHelpers.toUpper)
                color: art.textPrimary
                font.pixelSize: art.monogramSize
                font.bold: true
            }
        }
    }

    Image {
        id: image
        objectName: "posterImage"
        anchors.fill: parent
        anchors.margins: Theme.space1
        source: art.resolvedSource
        asynchronous: true
        cache: true
        fillMode: Image.PreserveAspectCrop
        // A poster's marks (a series badge, a logo) sit along its top: the crop takes the bottom.
        verticalAlignment: Image.AlignTop
        visible: art.imageShown
        smooth: true
        sourceSize.width: Math.ceil(width * Screen.devicePixelRatio)
        sourceSize.height: Math.ceil(height * Screen.devicePixelRatio)
    }
}

import QtQuick
import qml

// The cover over a catalogue or detail page while its player is open; the
// player shell is created when the cover opens and destroyed when it closes.
Rectangle {
    id: cover

    property bool open: false
    property var controller: null
    property Component videoSurfaceComponent: null
    property string contentKind: "movie"
    property string artworkUrl: ""
    property string artworkBaseUrl: ""
    property color textPrimary: Theme.textPrimary
    property color textMuted: Theme.textMuted
    property bool compact: false
    property bool windowIsFullscreen: false
    // function(kind, id) -> where a title starts again (0: the beginning).
    property var resumeLookup: null
    // function(kind, track): the user's own audio ("audio") or subtitle ("subtitle") choice, to remember.
    property var trackMemory: null
    // Episodes: the one before the playing episode (see MoviePlayerShell).
    property var previousEpisode: null

    signal closeRequested()
    signal toggleWindowFullscreenRequested()
    signal episodeRequested(var episode)

    readonly property var shell: shellLoader.item

    visible: open
    color: Theme.windowColor
    gradient: Gradient {
        GradientStop { position: 0.0; color: "#f4060910" }
        GradientStop { position: 0.48; color: "#f205070b" }
        GradientStop { position: 1.0; color: "#fa040608" }
    }

    // Swallows the pointer so nothing beneath reacts through the cover.
    MouseArea {
        readonly property bool backdrop: true
        anchors.fill: parent
        hoverEnabled: true
        acceptedButtons: Qt.AllButtons
    }

    Loader {
        id: shellLoader
        objectName: "playerShellLoader"
        anchors.fill: parent
        active: cover.open
        sourceComponent: MoviePlayerShell {
            objectName: "moviePlayerShell"
            controller: cover.controller
            videoSurfaceComponent: cover.videoSurfaceComponent
            contentKind: cover.contentKind
            artworkUrl: cover.artworkUrl
            artworkBaseUrl: cover.artworkBaseUrl
            textPrimary: cover.textPrimary
            textMuted: cover.textMuted
            compactWindow: cover.compact
            windowIsFullscreen: cover.windowIsFullscreen
            resumeLookup: cover.resumeLookup
            trackMemory: cover.trackMemory
            previousEpisode: cover.previousEpisode
            onEpisodeRequested: (episode) => cover.episodeRequested(episode)
            onCloseRequested: cover.closeRequested()
            onToggleWindowFullscreenRequested: cover.toggleWindowFullscreenRequested()
        }
    }
}

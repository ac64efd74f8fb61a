import QtQuick
import QtQuick.Window
import qml

// A window holding the movie player shell the way the movies page does, bound
// to the controller the test provides.
Window {
    id: window
    width: 1000
    height: 620
    visible: true
    color: "#05070b"

    property bool shellShown: true
    property bool fullscreen: false
    property string artwork: ""
    property string artworkBase: ""
    property int closeRequests: 0
    property int fullscreenRequests: 0

    Component {
        id: vodVideoSurfaceComponent
        VodVideoSurfaceHost {}
    }

    MoviePlayerShell {
        id: shell
        objectName: "shell"
        anchors.fill: parent
        visible: window.shellShown
        controller: testController
        videoSurfaceComponent: vodVideoSurfaceComponent
        contentKind: "movie"
        artworkUrl: window.artwork
        artworkBaseUrl: window.artworkBase
        windowIsFullscreen: window.fullscreen
        onCloseRequested: window.closeRequests++
        onToggleWindowFullscreenRequested: window.fullscreenRequests++
    }
}

import QtQuick
import QtQuick.Window
import qml

// A window holding the live player shell the way the live page does, bound to
// the controller the test provides.
Window {
    id: window
    width: 900
    height: 560
    visible: true
    color: "#05070b"

    property var channel: ({ id: "ch1", title: "Kanal 1", playbackAllowed: true })
    property bool active: true
    property int count: 10
    property bool fullscreen: false
    property int fullscreenRequests: 0
    readonly property alias shell: shell

    Component {
        id: liveVideoSurfaceComponent
        LiveVideoSurfaceHost {}
    }

    LiveTvPlayerShell {
        id: shell
        objectName: "shell"
        x: 40
        y: 30
        width: window.width - 80
        height: window.height - 60
        channelData: window.channel
        controller: testController
        videoSurfaceComponent: liveVideoSurfaceComponent
        fullscreen: window.fullscreen
        playerActive: window.active
        filteredCount: window.count
        onToggleFullscreenRequested: window.fullscreenRequests++
    }
}

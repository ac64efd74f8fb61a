pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import qml

// The toast again, in a window of its own laid exactly over the toast in the main window:
// a native video window covers anything the main window draws in its place, so while a
// player shows, the message is drawn above it here. Never takes focus or clicks, and is
// left out of the accessibility tree (the toast in the main window is read).
Window {
    id: overlay
    objectName: "toastOverVideoWindow"

    property Item toast: null
    property bool active: false
    property string message: ""
    property color accentColor: Theme.info
    property color fillColor: Theme.infoFill

    readonly property var hostWindow: toast ? toast.Window.window : null
    readonly property bool wanted: active && !!toast && toast.visible && message.length > 0
                                   && !!hostWindow && hostWindow.visible && hostWindow.active

    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint | Qt.NoDropShadowWindowHint
           | Qt.WindowDoesNotAcceptFocus | Qt.WindowTransparentForInput
    modality: Qt.NonModal
    transientParent: hostWindow
    color: "transparent"
    visible: false
    width: Theme.size1
    height: Theme.size1

    function place() {
        if (!overlay.wanted) {
            if (overlay.visible)
                overlay.visible = false;
            return;
        }
        var origin = overlay.toast.mapToGlobal(0, 0);
        overlay.x = Math.round(origin.x);
        overlay.y = Math.round(origin.y);
        overlay.width = Math.max(1, Math.round(overlay.toast.width));
        overlay.height = Math.max(1, Math.round(overlay.toast.height));
        // Without a compositor the window's corners would show: it is shaped to the box.
        LiveUiHelpers.setWindowMask(overlay, [{ x: 0, y: 0, width: overlay.width, height: overlay.height, radius: Theme.radius8 }]);
        if (!overlay.visible)
            overlay.visible = true;
    }
    onWantedChanged: placeTimer.restart()
    onMessageChanged: placeTimer.restart()
    Connections {
        target: overlay.toast
        function onXChanged() { placeTimer.restart(); }
        function onYChanged() { placeTimer.restart(); }
        function onWidthChanged() { placeTimer.restart(); }
    }
    Connections {
        target: overlay.hostWindow
        function onXChanged() { placeTimer.restart(); }
        function onYChanged() { placeTimer.restart(); }
    }
    Timer {
        id: placeTimer
        interval: 0
        onTriggered: overlay.place()
    }

    ToastBox {
        objectName: "toastOverVideo"
        anchors.fill: parent
        message: overlay.message
        accentColor: overlay.accentColor
        fillColor: overlay.fillColor
        Accessible.ignored: true
    }
}

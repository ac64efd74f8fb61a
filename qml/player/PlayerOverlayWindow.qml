pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import qml

// The window in which a player shell draws its controls: native video windows
// cover every Qt Quick item drawn in the same area, so the controls live in a
// frameless, transparent, always-on-top tool window laid exactly over the video
// area. It never takes the focus (that would deactivate the main window and
// hide the overlay again). Its visible part is shaped to `maskItems`, so
// without a compositor the video shows around the controls.
Window {
    id: overlay

    // The item the overlay covers, in the host window.
    property Item videoArea: null
    // Whether the overlay may show (the shell decides).
    property bool overlayActive: false
    // Items of the overlay that are drawn; the rest of the window is left out.
    property var maskItems: []

    readonly property var hostWindow: videoArea ? videoArea.Window.window : null
    // Whether the overlay is placed and shown (kept by the overlay itself, as
    // the window's own visibility may be reported late).
    property bool shown: false

    flags: Qt.Tool | Qt.FramelessWindowHint | Qt.WindowStaysOnTopHint | Qt.NoDropShadowWindowHint
           | Qt.WindowDoesNotAcceptFocus
    modality: Qt.NonModal
    transientParent: hostWindow
    color: "transparent"
    visible: false
    width: Theme.size1
    height: Theme.size1

    // Bursts of geometry changes cause one placement.
    function scheduleSync() {
        syncTimer.restart();
    }
    function stopSync() {
        syncTimer.stop();
    }
    function hideOverlay() {
        syncTimer.stop();
        shown = false;
        if (visible)
            visible = false;
    }

    function syncGeometry() {
        if (!hostWindow || !overlayActive || !videoArea) {
            hideOverlay();
            return;
        }
        var origin = videoArea.mapToGlobal(0, 0);
        var gx = Math.round(origin.x);
        var gy = Math.round(origin.y);
        var gw = Math.max(1, Math.round(videoArea.width));
        var gh = Math.max(1, Math.round(videoArea.height));
        if (x !== gx) x = gx;
        if (y !== gy) y = gy;
        if (width !== gw) width = gw;
        if (height !== gh) height = gh;
        watch.lastGeometry = gx + "," + gy + "," + gw + "," + gh;
        updateMask();
        if (!visible)
            visible = true;
        shown = true;
    }

    // The first showing of a window sets up its drawing (a graphics context and buffers of its
    // own), and the GUI thread waits for that whole first frame: up to a tenth of a second on a
    // software renderer. Done once ahead, while the window is idle, at the video area's size (the
    // buffers are sized once) but shaped to one pixel at the host window's corner, for one
    // frame, then hidden again; the real showing costs a frame only.
    property bool warmedUp: false
    function warmUp() {
        if (warmedUp || shown || visible || !hostWindow || !hostWindow.visible)
            return;
        warmedUp = true;
        x = hostWindow.x;
        y = hostWindow.y;
        width = videoArea ? Math.max(1, Math.round(videoArea.width)) : 1;
        height = videoArea ? Math.max(1, Math.round(videoArea.height)) : 1;
        LiveUiHelpers.setWindowMask(overlay, [{ x: 0, y: 0, width: 1, height: 1, radius: 0 }]);
        warming = true;
        visible = true;
        warmUpEnd.start();
    }
    property bool warming: false
    function endWarmUp() {
        if (!warming)
            return;
        warming = false;
        warmUpEnd.stop();
        if (visible && !shown)
            visible = false;
    }
    onFrameSwapped: endWarmUp()
    // Should no frame come (the window never exposed), it goes all the same.
    Timer {
        id: warmUpEnd
        interval: 1000
        onTriggered: overlay.endWarmUp()
    }

    function updateMask() {
        var rects = [];
        for (var i = 0; i < maskItems.length; ++i) {
            var item = maskItems[i];
            if (!item || !item.visible || item.opacity <= 0 || item.width <= 0 || item.height <= 0)
                continue;
            var p = item.mapToItem(null, 0, 0);
            rects.push({ x: p.x, y: p.y, width: item.width, height: item.height,
                         radius: item.radius !== undefined ? item.radius : 0 });
        }
        LiveUiHelpers.setWindowMask(overlay, rects);
    }
    function scheduleMaskUpdate() {
        if (shown)
            maskTimer.restart();
    }

    // Mask changes come in bursts (several parts move at once): one update after them.
    Timer {
        id: maskTimer
        interval: 0
        onTriggered: overlay.updateMask()
    }
    Timer {
        id: syncTimer
        objectName: "overlaySyncTimer"
        interval: 16
        onTriggered: overlay.syncGeometry()
    }

    // Moves of the video area that no signal reports (an ancestor laid out
    // anew, the header hidden) are caught by a slow look at where it is.
    Timer {
        id: watch
        property string lastGeometry: ""
        interval: 250
        repeat: true
        running: overlay.shown && overlay.overlayActive
        onTriggered: {
            if (!overlay.videoArea)
                return;
            var origin = overlay.videoArea.mapToGlobal(0, 0);
            var now = Math.round(origin.x) + "," + Math.round(origin.y) + "," + Math.max(1, Math.round(overlay.videoArea.width))
                    + "," + Math.max(1, Math.round(overlay.videoArea.height));
            if (now !== lastGeometry)
                overlay.scheduleSync();
        }
    }

    Connections {
        target: overlay.videoArea
        ignoreUnknownSignals: true
        function onXChanged() { overlay.scheduleSync(); }
        function onYChanged() { overlay.scheduleSync(); }
        function onWidthChanged() { overlay.scheduleSync(); }
        function onHeightChanged() { overlay.scheduleSync(); }
        function onVisibleChanged() { overlay.scheduleSync(); }
    }
    Connections {
        target: overlay.hostWindow
        ignoreUnknownSignals: true
        function onXChanged() { overlay.scheduleSync(); }
        function onYChanged() { overlay.scheduleSync(); }
        function onWidthChanged() { overlay.scheduleSync(); }
        function onHeightChanged() { overlay.scheduleSync(); }
        function onVisibilityChanged() { overlay.scheduleSync(); }
        function onVisibleChanged() { overlay.scheduleSync(); }
    }
}

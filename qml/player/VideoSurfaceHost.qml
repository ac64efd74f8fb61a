pragma ComponentBehavior: Bound
import QtQuick
import qml

// A native video surface bound to one video slot of a playback controller: the
// controller gets the surface's window handle and pixel size when the surface
// is made and whenever they change. Fills its parent.
Item {
    id: host

    property int slotIndex: 0
    property var controller: null
    readonly property var surface: surfaceLoader.item

    signal pointerActivity()

    anchors.fill: parent

    function syncSurfaceBinding() {
        if (!controller || !surface)
            return;
        controller.setVideoSurfaceHandle(slotIndex, surface.surfaceHandle);
        controller.setVideoSurfaceGeometry(slotIndex, Math.round(surface.width), Math.round(surface.height));
    }

    onSlotIndexChanged: syncSurfaceBinding()

    Loader {
        id: surfaceLoader
        anchors.fill: parent
        // A panel over the whole window: the native window would cover it.
        visible: !A11y.videoCovered
        source: "NativeVideoSurfaceItem.qml"
        onLoaded: host.syncSurfaceBinding()
    }

    Binding {
        target: host.surface
        property: "frontSurface"
        value: host.controller ? host.controller.activeVideoSlot === host.slotIndex : false
        when: host.surface !== null
    }

    // A live stream that dropped by itself: its last frame stays, dimmed, until a stream plays again.
    Binding {
        target: host.surface
        property: "holdPicture"
        value: host.controller ? host.controller.pictureLost === true
                                 && host.controller.activeVideoSlot === host.slotIndex : false
        when: host.surface !== null
    }

    Connections {
        target: host.surface
        ignoreUnknownSignals: true
        function onPointerActivity() { host.pointerActivity(); }
        function onSurfaceHandleChanged() { host.syncSurfaceBinding(); }
        function onWidthChanged() { host.syncSurfaceBinding(); }
        function onHeightChanged() { host.syncSurfaceBinding(); }
    }

    // The native window goes away with the host: the controller must not keep
    // rendering into it or open the next stream there, so it waits for the
    // next surface instead.
    Component.onDestruction: {
        if (controller)
            controller.setVideoSurfaceHandle(slotIndex, 0);
    }
}

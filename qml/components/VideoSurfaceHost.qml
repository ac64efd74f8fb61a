import QtQuick
import Corvale.Native 1.0

// A native video surface bound to one video slot of a playback controller: the
// controller gets the surface's window handle and pixel size when the surface
// is made and whenever they change. Fills its parent.
Item {
    id: host

    property int slotIndex: 0
    property var controller: null
    readonly property alias surface: surface

    signal pointerActivity()

    anchors.fill: parent

    function syncSurfaceBinding() {
        if (!controller)
            return;
        controller.setVideoSurfaceHandle(slotIndex, surface.surfaceHandle);
        controller.setVideoSurfaceGeometry(slotIndex, Math.round(surface.width), Math.round(surface.height));
    }

    onSlotIndexChanged: syncSurfaceBinding()

    NativeVideoSurface {
        id: surface
        objectName: "nativeVideoSurface"
        anchors.fill: parent
        mousePassthrough: true
        frontSurface: host.controller ? host.controller.activeVideoSlot === host.slotIndex : false

        onPointerActivity: host.pointerActivity()
        onSurfaceHandleChanged: host.syncSurfaceBinding()
        onWidthChanged: host.syncSurfaceBinding()
        onHeightChanged: host.syncSurfaceBinding()
        Component.onCompleted: host.syncSurfaceBinding()
    }

    // The native window goes away with the host: the controller must not keep
    // rendering into it or open the next stream there, so it waits for the
    // next surface instead.
    Component.onDestruction: {
        if (controller)
            controller.setVideoSurfaceHandle(slotIndex, 0);
    }
}

pragma ComponentBehavior: Bound
import QtQuick

// While `active`, takes every press and wheel turn in the window that falls outside `keep`, so
// that nothing behind an open panel or list reacts to it; `pressedOutside` lets the owner
// close what is open. Presses inside `keep` go on to it as if the shield were not there.
MouseArea {
    id: shield

    property bool active: false
    // The panel that stays usable (null: none in this window).
    property Item keep: null
    // The window's content item (from the owner: `Window.window.contentItem`).
    property Item host: null

    signal pressedOutside()

    // Not a control (the keyboard and screen-reader checks skip it).
    readonly property bool backdrop: true

    function inside(x: real, y: real): bool {
        if (!shield.keep || !shield.keep.visible)
            return false;
        var p = shield.mapToItem(shield.keep, x, y);
        return p.x >= 0 && p.y >= 0 && p.x < shield.keep.width && p.y < shield.keep.height;
    }

    parent: shield.host
    anchors.fill: parent
    z: 100000
    visible: shield.active && shield.host !== null
    enabled: visible
    acceptedButtons: Qt.AllButtons
    hoverEnabled: false
    preventStealing: true
    Accessible.ignored: true

    onPressed: function (mouse) {
        if (shield.inside(mouse.x, mouse.y)) {
            mouse.accepted = false;
            return;
        }
        mouse.accepted = true;
        shield.pressedOutside();
    }
    onWheel: function (wheel) {
        wheel.accepted = !shield.inside(wheel.x, wheel.y);
    }
}

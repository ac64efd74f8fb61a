pragma ComponentBehavior: Bound
import QtQuick
import qml
import "../logic/Focus.js" as Focus

// The one look of keyboard focus: a ring just outside its parent, shown while the parent
// has the keys and the keyboard is in use (never after a click, so a mouse user sees the
// screen unchanged). Put it inside the control; `target` is the item that takes focus.
Rectangle {
    id: ring
    objectName: "focusRing"

    property var target: parent
    // Whether the target holds the keyboard's place; a list's row that is current while
    // the list has the keys sets this itself.
    property bool shown: !!target && target.activeFocus
    // The target's own rounding (a control's background's when it has none itself).
    property real radiusOf: {
        // Read by name: the target may be any item.
        var item = target;
        var own = item ? item.radius : undefined;
        if (own !== undefined)
            return own;
        var background = item ? item.background : undefined;
        if (background && background.radius !== undefined)
            return background.radius;
        return Theme.controlRadius;
    }

    anchors.fill: parent
    anchors.margins: -Theme.focusRingGap
    radius: radiusOf + Theme.focusRingGap
    color: "transparent"
    border.width: Theme.focusRingWidth
    border.color: Theme.focusRing
    visible: shown && A11y.focusVisible
    z: 100
    Accessible.ignored: true
    // Focus that moves by keyboard brings its control into view.
    onVisibleChanged: {
        if (visible)
            Focus.reveal(ring.target);
    }
}

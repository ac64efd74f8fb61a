pragma ComponentBehavior: Bound
import QtQuick
import qml
import "../logic/KeyFocus.js" as KeyFocus

// The keyboard's place among a player's controls. They are drawn in an overlay window that
// never takes the focus (that would deactivate the main window and hide the overlay), so the
// shell keeps the real focus and forwards its keys, and this place moves instead. The focus
// ring is drawn on the control it names; a pointer press (the keyboard no longer in use)
// clears it.
Item {
    id: cursor

    // The controls in reading order (the shown and enabled ones are reachable).
    property var controls: []
    property Item current: null
    readonly property bool active: current !== null

    function reachable(item: Item): bool {
        return !!item && item.visible && item.enabled && item.width > 0 && item.height > 0;
    }
    // To the next (or previous) reachable control; false past either end (nothing current).
    function step(forward: bool): bool {
        var shown = [];
        for (var i = 0; i < cursor.controls.length; ++i) {
            if (cursor.reachable(cursor.controls[i]))
                shown.push(cursor.controls[i]);
        }
        cursor.current = KeyFocus.step(shown, cursor.current, forward);
        return cursor.current !== null;
    }
    function enter(forward: bool): bool {
        cursor.current = null;
        return cursor.step(forward);
    }
    // Presses the current control as Enter or Space would; false when there is none to press.
    function press(): bool {
        var item = cursor.current;
        if (!cursor.reachable(item)) {
            cursor.current = null;
            return false;
        }
        KeyFocus.click(item);
        return true;
    }
    function clear() {
        cursor.current = null;
    }

    visible: false

    Connections {
        target: A11y
        function onFocusVisibleChanged() {
            if (!A11y.focusVisible)
                cursor.clear();
        }
    }

    FocusRing {
        parent: cursor.current
        target: cursor.current
        shown: cursor.current !== null
    }
}

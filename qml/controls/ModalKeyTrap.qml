pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import qml

// Makes a panel modal for the keyboard. While `open`, focus stays within `panel` (it is
// taken back if something behind grabs it), Tab and Shift+Tab cycle among the panel's
// controls, Escape is `cancelled`, Enter or Return that no control took is `accepted`, the
// window's shortcuts wait (all but quitting) and no other key leaks out. When the panel
// closes, focus goes back to where it was. The panel hands its keys over:
//
//     Keys.onPressed: function (event) { trap.handleKey(event); }
//     Keys.onShortcutOverride: function (event) { trap.overrideShortcut(event); }
//     ModalKeyTrap { id: trap; panel: root; open: root.open; initialFocus: okButton
//                    onCancelled: root.cancelRequested() }
Item {
    id: trap

    required property Item panel
    property bool open: false
    property Item initialFocus: null
    // The panel covers the whole window: video windows hide while it is open.
    property bool coversWindow: false
    property bool covering: false
    function updateCover() {
        var want = trap.open && trap.coversWindow;
        if (want !== trap.covering) {
            trap.covering = want;
            A11y.cover(want);
        }
    }
    Component.onDestruction: {
        if (trap.covering)
            A11y.cover(false);
    }

    signal cancelled()
    signal accepted()

    property Item returnFocusTo: null

    visible: false

    function holds(item: Item): bool {
        for (var p = item; p; p = p.parent) {
            if (p === trap.panel)
                return true;
        }
        return false;
    }
    function focusItem(): Item { return trap.panel.Window.activeFocusItem; }
    function takeKeys() {
        if (!trap.open || !trap.panel.visible)
            return;
        var current = trap.focusItem();
        if (current && trap.holds(current))
            return;
        if (current && current !== trap.panel.Window.contentItem && !trap.returnFocusTo)
            trap.returnFocusTo = current;
        var first = trap.initialFocus;
        if (first && first.visible && first.enabled)
            first.forceActiveFocus(Qt.PopupFocusReason);
        else
            trap.panel.forceActiveFocus(Qt.PopupFocusReason);
    }
    function giveBack() {
        var back = trap.returnFocusTo;
        trap.returnFocusTo = null;
        trap.lastInside = null;
        var current = trap.focusItem();
        if (back && back.visible && (!current || trap.holds(current)))
            back.forceActiveFocus(Qt.PopupFocusReason);
    }
    // The next shown, enabled control within the panel in the window's Tab order.
    function step(forward: bool) {
        var start = trap.focusItem() || trap.panel;
        var next = start;
        for (var i = 0; i < 500; ++i) {
            next = next.nextItemInFocusChain(forward);
            if (!next || next === start)
                return;
            if (trap.holds(next) && next !== trap.panel && next.visible && next.enabled) {
                next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason);
                return;
            }
        }
    }
    function handleKey(event: KeyEvent) {
        if (!trap.open)
            return;
        if (event.key === Qt.Key_Escape) {
            trap.cancelled();
        } else if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
            trap.step(event.key === Qt.Key_Tab && !(event.modifiers & Qt.ShiftModifier));
        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            trap.accepted();
        }
        event.accepted = true;
    }
    // Escape and the window's shortcuts (full screen, the catalogue keys) belong to the
    // panel while it is open; Alt+F4 still asks to quit.
    // The Tab that is on its way (1 forward, -1 back): the control that has the keys moves the
    // focus itself, and when that leaves the panel the trap goes on in the same direction.
    property int pendingTab: 0
    function overrideShortcut(event: KeyEvent) {
        if (!trap.open)
            return;
        if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab)
            trap.pendingTab = event.key === Qt.Key_Tab && !(event.modifiers & Qt.ShiftModifier) ? 1 : -1;
        var quit = event.key === Qt.Key_F4 && (event.modifiers & Qt.AltModifier);
        if (!quit)
            event.accepted = true;
    }

    // Focus moves once the event that changed it is over.
    Timer {
        id: later
        interval: 0
        property Item leftTo: null
        onTriggered: {
            var current = later.leftTo;
            later.leftTo = null;
            if (current)
                trap.refocus(current);
            else
                trap.takeKeys();
        }
    }
    function takeKeysLater(current: Item) {
        later.leftTo = current;
        later.restart();
    }

    // At once, and again once the event that opened the panel is over (a page that shows
    // with it may take the keys on its way).
    onCoversWindowChanged: trap.updateCover()
    onOpenChanged: {
        trap.updateCover();
        if (trap.open) {
            trap.takeKeys();
            trap.takeKeysLater(null);
        } else {
            trap.giveBack();
        }
    }
    Component.onCompleted: {
        trap.updateCover();
        if (trap.open) {
            trap.takeKeys();
            trap.takeKeysLater(null);
        }
    }

    // Focus that leaves the panel comes back: Tab past its last control wraps to its first
    // (and Shift+Tab the other way); anything else behind that takes the keys gives them back.
    property Item lastInside: null
    function refocus(current: Item) {
        if (!trap.open || !current || trap.holds(current))
            return;
        var from = trap.lastInside;
        var tab = trap.pendingTab;
        trap.pendingTab = 0;
        if (tab !== 0)
            trap.stepFrom(current, tab > 0);
        else if (from && from.visible && from.nextItemInFocusChain(true) === current)
            trap.stepFrom(current, true);
        else if (from && from.visible && from.nextItemInFocusChain(false) === current)
            trap.stepFrom(current, false);
        else
            trap.takeKeys();
    }
    function stepFrom(item: Item, forward: bool) {
        var next = item;
        for (var i = 0; i < 500; ++i) {
            next = next.nextItemInFocusChain(forward);
            if (!next || next === item)
                break;
            if (trap.holds(next) && next !== trap.panel && next.visible && next.enabled) {
                next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason);
                return;
            }
        }
        trap.takeKeys();
    }
    // A panel that fades in is shown after it opens: it takes the keys as it shows.
    Connections {
        target: trap.panel
        function onVisibleChanged() {
            if (trap.open && trap.panel.visible)
                trap.takeKeys();
        }
    }
    Connections {
        target: trap.panel.Window.window
        enabled: trap.open
        function onActiveFocusItemChanged() {
            var current = trap.focusItem();
            if (current && trap.holds(current)) {
                trap.lastInside = current;
                trap.pendingTab = 0;
            }
            else if (current && trap.pendingTab !== 0)
                trap.takeKeysLater(current);   // once the Tab's own focus change is over
            else if (current)
                trap.refocus(current);
        }
    }
}

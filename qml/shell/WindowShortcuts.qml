pragma ComponentBehavior: Bound
import QtQuick

// The window's application-wide keys, reported as intents: Escape, the full
// screen key (F11, or Ctrl+Cmd+F on macOS), quitting (Alt+F4, Cmd+Q) and
// closing the open player (Cmd+W).
Item {
    id: root

    property bool isMacOS: false

    signal escapePressed()
    signal fullscreenKeyPressed()
    signal quitRequested()
    signal closePlayerRequested()

    Shortcut {
        sequence: "Esc"
        context: Qt.ApplicationShortcut
        onActivated: root.escapePressed()
    }
    Shortcut {
        sequence: root.isMacOS ? "Ctrl+Meta+F" : "F11"
        context: Qt.ApplicationShortcut
        onActivated: root.fullscreenKeyPressed()
    }
    Shortcut {
        sequence: root.isMacOS ? "Meta+Q" : "Alt+F4"
        context: Qt.ApplicationShortcut
        onActivated: root.quitRequested()
    }
    Shortcut {
        sequence: "Meta+W"
        enabled: root.isMacOS
        context: Qt.ApplicationShortcut
        onActivated: root.closePlayerRequested()
    }
}

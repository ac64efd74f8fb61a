pragma ComponentBehavior: Bound
import QtQuick

// The window's application-wide keys, reported as intents: Escape, the full
// screen key (F11, or Ctrl+Cmd+F on macOS), quitting (Alt+F4, Cmd+Q) and
// closing the open player (Cmd+W), the three catalogues (Alt+1, Alt+2, Alt+3, while
// `cataloguesEnabled`) and the list of these keys (F1).
Item {
    id: root

    property bool isMacOS: false
    property bool cataloguesEnabled: false

    signal escapePressed()
    signal fullscreenKeyPressed()
    signal quitRequested()
    signal closePlayerRequested()
    signal catalogueRequested(string screen)
    signal shortcutListRequested()

    Repeater {
        model: ["live", "movies", "series"]
        Item {
            id: catalogueKey
            required property string modelData
            required property int index
            Shortcut {
                sequence: "Alt+" + (catalogueKey.index + 1)
                enabled: root.cataloguesEnabled
                context: Qt.ApplicationShortcut
                onActivated: root.catalogueRequested(catalogueKey.modelData)
            }
        }
    }
    Shortcut {
        sequences: ["F1", "Ctrl+/"]
        context: Qt.ApplicationShortcut
        onActivated: root.shortcutListRequested()
    }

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

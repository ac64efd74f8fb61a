pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import qml
import "../logic/KeyFocus.js" as KeyFocus

// A player's list of tracks (subtitles, audio) or picture modes, opened above the
// button that toggles it. The player holds the keys and the pointer for it while
// it is open (its shell forwards Up, Down, Enter and Escape here, and a press
// elsewhere only closes it). It is parented to its button, so pressing that button
// does not close it first and open it again on the click.
Popup {
    id: popup

    // Rows: { id, title, boldWhenSelected }.
    property var entries: []
    property string selectedId: ""
    // Entries are named prefix + id, for tests and tools.
    property string entryPrefix: "trackEntry_"
    // Where the list's bottom edge and its left limit lie, in the parent's coordinates.
    property real bottomY: 0
    property real minimumX: -Infinity
    // The drawn frame (an overlay window is shaped to it).
    readonly property Item panel: popup.background
    readonly property real rowHeight: 42
    readonly property real rowSpacing: Theme.space8
    readonly property real listHeight: entries && entries.length > 0
                                       ? entries.length * rowHeight + (entries.length - 1) * rowSpacing : 0

    // The row the keyboard is on (opens on the chosen entry).
    property int keyRow: -1

    signal chosen(string trackId)

    function moveKey(delta: int) {
        popup.keyRow = KeyFocus.moveRow(popup.entries ? popup.entries.length : 0, popup.keyRow, delta);
    }
    // Picks the keyboard's row as a click would.
    function pickKey() {
        var row = popup.keyRow;
        if (popup.entries && row >= 0 && row < popup.entries.length)
            popup.chosen(String(popup.entries[row].id));
    }
    onAboutToShow: popup.keyRow = KeyFocus.rowOf(popup.entries, popup.selectedId)

    modal: false
    focus: false
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
    padding: Theme.space10
    width: Theme.size240
    height: Math.min(260, listHeight + topPadding + bottomPadding)
    // Right-aligned with the parent button, kept clear of the left edge.
    x: Math.max(minimumX, (parent ? parent.width : 0) - width)
    y: bottomY - height

    background: Rectangle {
        objectName: "trackListPanel"
        radius: Theme.radius20
        color: "#dd101822"
        border.width: Theme.stroke1
        border.color: Theme.panelBorder
    }

    contentItem: ListView {
        clip: true
        spacing: popup.rowSpacing
        boundsBehavior: Flickable.StopAtBounds
        model: popup.entries
        currentIndex: popup.keyRow

        delegate: TrackListEntry {
            width: ListView.view ? ListView.view.width : 0
            height: popup.rowHeight
            selectedId: popup.selectedId
            namePrefix: popup.entryPrefix
            keyboardCurrent: ListView.isCurrentItem
            onClicked: popup.chosen(trackId)
        }
    }
}

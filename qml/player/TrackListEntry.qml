pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import qml
import "../logic/Items.js" as Items

// One row of a TrackListPopup: a track's title, lit when it is the chosen one.
Button {
    id: entry

    // { id, title, boldWhenSelected }
    required property var modelData
    property string selectedId: ""
    property string namePrefix: "trackEntry_"
    // The row the keyboard is on in its list (the list holds the keys, not the row).
    property bool keyboardCurrent: false

    readonly property string trackId: entry.modelData && entry.modelData.id !== undefined
                                      ? String(entry.modelData.id) : ""
    readonly property bool selected: Items.sameId(entry.trackId, entry.selectedId)

    objectName: entry.namePrefix + entry.trackId
    height: Theme.size42
    leftPadding: Theme.space14
    rightPadding: Theme.space14
    hoverEnabled: true
    focusPolicy: Qt.TabFocus
    Keys.onReturnPressed: entry.clicked()
    Keys.onEnterPressed: entry.clicked()
    Accessible.onPressAction: entry.clicked()
    Accessible.name: entry.text
    Accessible.selected: entry.selected
    text: entry.modelData && entry.modelData.title !== undefined ? String(entry.modelData.title) : ""

    contentItem: Text {
        textFormat: Text.PlainText
        text: entry.text
        color: Theme.textBright
        font.pixelSize: Theme.font13
        font.bold: entry.selected && entry.modelData && entry.modelData.boldWhenSelected === true
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }
    background: Rectangle {
        radius: Theme.radius14
        color: entry.selected ? Theme.accentVeil : Theme.cardShadeSoft
        border.width: Theme.stroke1
        border.color: entry.selected ? Theme.textOnGlass : Theme.cardBorder
    }

    FocusRing { shown: entry.activeFocus || entry.keyboardCurrent }
}

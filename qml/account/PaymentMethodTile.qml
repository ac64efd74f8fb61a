pragma ComponentBehavior: Bound
import QtQuick
import qml

// A payment method in the payment modal: its name and how it is confirmed.
// Both wrap whole; the tile grows with them.
GlassCard {
    id: tile

    property string title: ""
    property string details: ""
    property bool selected: false
    property color textPrimary: Theme.textPrimary
    property color textMuted: Theme.textMuted

    signal activated()

    height: Math.max(108, column.implicitHeight + 36)
    color: selected ? "#1be50914" : Theme.panelSoft
    border.color: selected ? Theme.dangerStrong : Theme.rowBorder

    Accessible.role: Accessible.RadioButton
    Accessible.name: tile.details.length > 0 ? tile.title + ", " + tile.details : tile.title
    Accessible.checkable: true
    Accessible.checked: tile.selected
    activeFocusOnTab: true
    Keys.onReturnPressed: tile.activated()
    Keys.onEnterPressed: tile.activated()
    Keys.onSpacePressed: tile.activated()
    Accessible.onPressAction: tile.activated()
    FocusRing {}

    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Theme.space18
        spacing: Theme.space8

        Text {
            textFormat: Text.PlainText
            objectName: "methodTitle"
            width: parent.width
            text: tile.title
            color: tile.textPrimary
            font.family: Theme.displayFont
            font.pixelSize: Theme.font20
            font.bold: true
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        }
        Text {
            textFormat: Text.PlainText
            objectName: "methodDetails"
            width: parent.width
            text: tile.details
            color: tile.textMuted
            font.pixelSize: Theme.font13
            wrapMode: Text.WrapAtWordBoundaryOrAnywhere
        }
    }

    MouseArea {
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: tile.activated()
    }
}

pragma ComponentBehavior: Bound
import QtQuick
import qml

// A text link: pointer, Tab, Enter or Space activate it; read as a link.
Text {
    id: link

    // Said by a screen reader instead of the text, when the text alone says too little.
    property string accessibleName: text
    readonly property int radius: Theme.radius4

    signal activated()

    textFormat: Text.PlainText
    color: Theme.accentStrong
    font.pixelSize: Theme.font15
    font.bold: true
    activeFocusOnTab: true

    Keys.onReturnPressed: link.activated()
    Keys.onEnterPressed: link.activated()
    Keys.onSpacePressed: function (event) { if (!event.isAutoRepeat) link.activated(); }
    Accessible.role: Accessible.Link
    Accessible.name: link.accessibleName
    Accessible.onPressAction: link.activated()

    FocusRing {}

    MouseArea {
        anchors.fill: parent
        anchors.margins: Theme.spaceMinus4
        cursorShape: Qt.PointingHandCursor
        onClicked: link.activated()
    }
}
